#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace skel {

// Reads a memory-image file (0xFD, segment, offset, length, data) into the
// destination, whose size the length field must equal. Returns "" when the
// data is there, otherwise the reason in a few words ("cannot open: ...").
// Only a regular file is read, and never more than the header and the data:
// a FIFO, a device or a huge file costs no more time than a small one.
// (The web build has no files: its version, in host/web/page_files.cpp,
// reads the bytes the page fetched for the path.)
std::string readMemoryImage(const std::string& path, std::span<std::uint8_t> destination);

// The same checks on an image's bytes already at hand (the header, then the
// data; bytes past the data are not looked at); "" once the data is copied.
std::string memoryImageFrom(std::span<const std::uint8_t> bytes,
                            std::span<std::uint8_t> destination);

}  // namespace skel
