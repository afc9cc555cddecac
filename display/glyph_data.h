#pragma once

#include <cstdint>
#include <span>

namespace skel {

// The layout of the loaded glyph data (gs.glyphData), all words low byte first.
inline constexpr int kPipRowsOffset = 704;
inline constexpr int kSuitImagesOffset = 768;
inline constexpr int kSuitImageSize = 60;

// Row word of value glyph (set 0..3, value 1..11, row 0..7).
std::uint16_t valueGlyphRow(int set, int value, int row);
// Row word of the small suit symbol (suit 1..4, row 0..7).
std::uint16_t pipRow(int suit, int row);
// The 60-byte image buffer of the large image of suit 1..4.
std::span<const std::uint8_t> suitImage(int suit);

}  // namespace skel
