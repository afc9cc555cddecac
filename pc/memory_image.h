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
std::string readMemoryImage(const std::string& path, std::span<std::uint8_t> destination);

}  // namespace skel
