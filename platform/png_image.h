#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace skel {

// Writes an 8-bit indexed PNG; "-" is the standard output. On failure returns
// false with the reason in error.
bool writeIndexedPng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> pixels, std::span<const std::uint32_t> palette,
                     std::string& error);

}  // namespace skel
