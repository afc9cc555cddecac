#include "display/glyph_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "state/game_state.h"

namespace skel {
namespace {

class GlyphDataTest : public ::testing::Test {
  protected:
    void SetUp() override { resetGameState(); }

    static void putWord(int offset, std::uint16_t word) {
        gs.glyphData[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(word & 0xFF);
        gs.glyphData[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(word >> 8);
    }
};

// The rows of all glyphs are interleaved, the first index running fastest,
// so each lookup must land on exactly one pair of bytes.
TEST_F(GlyphDataTest, RowWordsComeFromTheirBytesLowByteFirst) {
    struct Case {
        std::string name;
        bool valueGlyph;
        int setOrSuit;
        int value;
        int row;
        int offset;
    };
    const Case cases[] = {
        {"glyph set 0 value 1 row 0", true, 0, 1, 0, 0},
        {"glyph set 1 value 1 row 0", true, 1, 1, 0, 2},
        {"glyph set 0 value 2 row 0", true, 0, 2, 0, 8},
        {"glyph set 0 value 1 row 1", true, 0, 1, 1, 88},
        {"glyph set 2 value 6 row 3", true, 2, 6, 3, 2 * (2 + 20 + 132)},
        {"glyph set 3 value 11 row 7", true, 3, 11, 7, 702},
        {"pip suit 1 row 0", false, 1, 0, 0, 704},
        {"pip suit 3 row 0", false, 3, 0, 0, 708},
        {"pip suit 1 row 1", false, 1, 0, 1, 712},
        {"pip suit 4 row 7", false, 4, 0, 7, 766},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs.glyphData.fill(0);
        putWord(c.offset, 0xA51C);
        std::uint16_t got = c.valueGlyph ? valueGlyphRow(c.setOrSuit, c.value, c.row)
                                         : pipRow(suitFromNumber(c.setOrSuit), c.row);
        EXPECT_EQ(got, 0xA51C) << c.name;
    }
}

TEST_F(GlyphDataTest, SuitImagesAreSixtyBytesEachFromOffset768) {
    for (int suit = 1; suit <= 4; ++suit) {
        auto image = suitImage(suitFromNumber(suit));
        EXPECT_EQ(image.data(), gs.glyphData.data() + 768 + 60 * (suit - 1)) << "suit " << suit;
        EXPECT_EQ(image.size(), 60u) << "suit " << suit;
    }
    EXPECT_EQ(suitImage(Suit::Hearts).data(), gs.glyphData.data() + 828);
    EXPECT_EQ(suitImage(Suit::Clubs).data() + 60, gs.glyphData.data() + gs.glyphData.size());
}

}  // namespace
}  // namespace skel
