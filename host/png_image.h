#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace skel {

// An 8-bit indexed PNG of the pixels, in memory. On failure returns false
// with the reason in error.
bool encodeIndexedPng(int width, int height, std::span<const std::uint8_t> pixels,
                      std::span<const std::uint32_t> palette, std::string& png, std::string& error);

// Writes an 8-bit indexed PNG, replacing the file whole or leaving it alone
// (replaceOutput); "-" is the standard output. On failure returns false with
// the reason in error.
bool writeIndexedPng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> pixels, std::span<const std::uint32_t> palette,
                     std::string& error);

}  // namespace skel
