#pragma once

// A headless machine in graphics mode with the work images set up, for tests
// that draw the game table and read its pixels back.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/services.h"
#include "state/game_state.h"
#include "tests/support/headless_machine.h"

namespace skel::test {

inline constexpr const char* kBuiltDataDir = SKEL_BINARY_DIR "/data";

// The work-image headers as start-up sets them: width in bits, then height.
inline void setWorkImageHeaders() {
    auto header = [](std::span<std::uint8_t> image, int widthBits, int height) {
        image[0] = static_cast<std::uint8_t>(widthBits);
        image[1] = 0;
        image[2] = static_cast<std::uint8_t>(height);
        image[3] = 0;
    };
    header(gs.valueImageTop, 16, 8);
    header(gs.valueImageBottom, 16, 8);
    header(gs.pipImageUpright, 14, 7);
    header(gs.pipImageInverted, 14, 7);
}

// Fills the glyph data with a fixed pseudo-random pattern in which every row
// of every drawing differs from the others and no drawing is symmetric, so a
// wrong row, set, suit or mirroring shows as wrong pixels. The four suit
// images get valid 14 x 14 headers.
inline void loadPatternGlyphData(std::uint32_t seed = 12345) {
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < gs.glyphData.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        gs.glyphData[i] = static_cast<std::uint8_t>(state >> 24);
    }
    for (int suit = 1; suit <= 4; ++suit) {
        auto at = static_cast<std::size_t>(768 + 60 * (suit - 1));
        gs.glyphData[at] = 28;
        gs.glyphData[at + 1] = 0;
        gs.glyphData[at + 2] = 14;
        gs.glyphData[at + 3] = 0;
    }
}

// Reads the glyph data file that the build made from the card art.
inline ::testing::AssertionResult loadBuiltGlyphData() {
    std::string path = std::string(kBuiltDataDir) + "/pirnel.DAT";
    if (!std::filesystem::exists(path)) {
        return ::testing::AssertionFailure() << path << " is missing (build target glyph_data)";
    }
    loadMemoryImage("pirnel.DAT", gs.glyphData);
    return ::testing::AssertionSuccess();
}

// Pixels of the drawings, read straight from the glyph data bytes by the
// file's layout: a row word is two bytes, four 2-bit pixels each, the
// leftmost pixel in the top bits of the first byte.
inline int rowWordPixel(std::size_t wordOffset, int column) {
    std::uint8_t byte = gs.glyphData[wordOffset + static_cast<std::size_t>(column / 4)];
    return (byte >> (6 - 2 * (column % 4))) & 3;
}
inline int glyphPixel(int set, int value, int row, int column) {
    return rowWordPixel(static_cast<std::size_t>(2 * (set + 4 * (value - 1) + 44 * row)), column);
}
inline int pipPixel(int suit, int row, int column) {
    return rowWordPixel(static_cast<std::size_t>(704 + 2 * ((suit - 1) + 4 * row)), column);
}
// A pixel of a suit image, inside its header's width and height.
inline int suitImagePixel(int suit, int row, int column) {
    auto start = static_cast<std::size_t>(768 + 60 * (suit - 1));
    int widthBits = gs.glyphData[start] | (gs.glyphData[start + 1] << 8);
    auto rowBytes = static_cast<std::size_t>((widthBits + 7) / 8);
    std::uint8_t byte = gs.glyphData[start + 4 + static_cast<std::size_t>(row) * rowBytes +
                                     static_cast<std::size_t>(column / 4)];
    return (byte >> (6 - 2 * (column % 4))) & 3;
}

inline int px(int x, int y) {
    return machine().screen().pixel(x, y);
}

inline std::vector<std::uint8_t> screenPixels() {
    const auto& pixels = machine().screen().pixels();
    return {pixels.begin(), pixels.end()};
}

// Names the first few pixels of a rectangle where two screens differ.
inline std::string describeDifferences(const std::vector<std::uint8_t>& want,
                                       const std::vector<std::uint8_t>& got, int left = 0,
                                       int top = 0, int right = 319, int bottom = 199) {
    std::ostringstream out;
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            auto i = static_cast<std::size_t>(y * 320 + x);
            if (want[i] == got[i]) continue;
            if (count < 8) {
                out << " (" << x << "," << y << ") want " << int{want[i]} << " got " << int{got[i]}
                    << ";";
            }
            ++count;
        }
    }
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ:" + out.str();
}

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        skel::testing::freshMachine();
        setWorkImageHeaders();
        loadPatternGlyphData();
        setGraphicsMode();
    }
};

// The same with the real card art, for pictures that are judged by eye.
class ArtDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_TRUE(loadBuiltGlyphData());
    }
};

}  // namespace skel::test
