#include "glyph_data.h"

#include <cstddef>

#include "game_state.h"

namespace skel {
namespace {

// Both tables interleave their drawings row by row, so the word of one row of
// one drawing sits at a stride of one row of all the drawings.
constexpr int kValueGlyphsPerRow = 4 * 11;
constexpr int kPipsPerRow = 4;

std::uint16_t wordAt(int offset) {
    auto index = static_cast<std::size_t>(offset);
    return static_cast<std::uint16_t>(gs.glyphData[index] | (gs.glyphData[index + 1] << 8));
}

}  // namespace

std::uint16_t valueGlyphRow(int set, int value, int row) {
    return wordAt(2 * (set + 4 * (value - 1) + kValueGlyphsPerRow * row));
}

std::uint16_t pipRow(int suit, int row) {
    return wordAt(kPipRowsOffset + 2 * ((suit - 1) + kPipsPerRow * row));
}

std::span<const std::uint8_t> suitImage(int suit) {
    return std::span<const std::uint8_t>(gs.glyphData)
        .subspan(static_cast<std::size_t>(kSuitImagesOffset + kSuitImageSize * (suit - 1)),
                 kSuitImageSize);
}

}  // namespace skel
