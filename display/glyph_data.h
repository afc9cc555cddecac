#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "state/game_state.h"

namespace skel {

// The layout of the loaded glyph data (gs.glyphData), all words low byte first.
inline constexpr int kPipRowsOffset = 704;
inline constexpr int kSuitImagesOffset = 768;
inline constexpr int kSuitImageSize = 60;

namespace glyph_layout {

// Both tables interleave their drawings row by row, so the word of one row of
// one drawing sits at a stride of one row of all the drawings.
inline constexpr int kValueGlyphsPerRow = 4 * 11;
inline constexpr int kPipsPerRow = 4;

inline std::uint16_t wordAt(int offset) {
    auto index = static_cast<std::size_t>(offset);
    return static_cast<std::uint16_t>(gs.glyphData[index] | (gs.glyphData[index + 1] << 8));
}

}  // namespace glyph_layout

// Row word of value glyph (set 0..3, value 1..11, row 0..7). Inline: every
// card face drawn reads thirty of these words.
inline std::uint16_t valueGlyphRow(int set, int value, int row) {
    using namespace glyph_layout;
    return wordAt(2 * (set + 4 * (value - 1) + kValueGlyphsPerRow * row));
}

// Row word of the small suit symbol (row 0..7); the data holds the suits in
// their numbered order.
inline std::uint16_t pipRow(Suit suit, int row) {
    using namespace glyph_layout;
    return wordAt(kPipRowsOffset + 2 * ((suitNumber(suit) - 1) + kPipsPerRow * row));
}

// The 60-byte image buffer of the large image of a suit.
std::span<const std::uint8_t> suitImage(Suit suit);

}  // namespace skel
