#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace skel {

using GlyphRows = std::array<std::uint8_t, 8>;

// The eight rows of character c in the machine's own 8x8 font; bit 7 of each
// row is the leftmost pixel. Characters without a drawing are blank.
const GlyphRows& fontGlyph(unsigned char c);

// The Unicode text (UTF-8) shown for character c of the PC character set in
// screen dumps: printable ASCII as itself, the box characters as their
// Unicode equivalents, anything else as a blank.
std::string_view characterAsUtf8(unsigned char c);

}  // namespace skel
