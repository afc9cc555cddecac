#include "display/card_face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "pc/services.h"
#include "state/game_state.h"
#include "tests/display/card_picture.h"
#include "tests/display/display_fixture.h"

namespace skel {
namespace {

using test::px;

using test::CardPicture;
using test::expectedCard;
using test::kUntouched;

constexpr int kBackground = 1;

// Compares the card at (x, y) and a one-pixel margin around it, which must
// still show the background.
std::string cardDifferences(int x, int y, const CardPicture& want) {
    std::string out;
    int count = 0;
    for (int dy = -1; dy <= 49; ++dy) {
        for (int dx = -1; dx <= 40; ++dx) {
            bool inside = dx >= 0 && dx < 40 && dy >= 0 && dy < 49;
            int expected = inside ? want[dy][dx] : kUntouched;
            if (expected == kUntouched) expected = kBackground;
            int got = px(x + dx, y + dy);
            if (got == expected) continue;
            if (++count <= 6) {
                out += " (+" + std::to_string(dx) + ",+" + std::to_string(dy) + ") want " +
                       std::to_string(expected) + " got " + std::to_string(got) + ";";
            }
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + out;
}

class CardFaceTest : public test::DisplayTest {};

// What the expected pictures take from the golden suit sheet holds what a
// card shows: as many pips as its value, and the upright corner pip under
// the top value, the inverted one above the bottom value.
TEST_F(CardFaceTest, TheGoldensGiveEachValueItsPips) {
    for (int value = 1; value <= 11; ++value) {
        const std::vector<test::PipPlace>& pips = test::pipPlacesOfTheGoldens()[value];
        EXPECT_EQ(pips.size(), static_cast<std::size_t>(value) + 2) << "value " << value;
        for (test::PipPlace corner : {test::PipPlace{2, 10, true}, test::PipPlace{32, 30, false}}) {
            EXPECT_NE(std::find(pips.begin(), pips.end(), corner), pips.end())
                << "value " << value << ": no corner pip at +" << corner.dx << ",+" << corner.dy;
        }
    }
}

// The pattern glyph data makes every glyph, pip row and suit distinct and
// asymmetric, so a wrong set, value, row order, mirroring or pip place shows.
TEST_F(CardFaceTest, EveryValueOfEverySuitMatchesTheCardGeometry) {
    for (int suit = 1; suit <= 4; ++suit) {
        for (int value = 1; value <= 11; ++value) {
            std::string name = "value " + std::to_string(value) + " suit " + std::to_string(suit);
            fillBox(0, 0, 319, 199, kBackground);
            drawCardFace(101, 37, value, suitFromNumber(suit));
            EXPECT_EQ(cardDifferences(101, 37, expectedCard(value, suit)), "") << name;
        }
    }
}

// The corners are darkened before the glyphs go on, so the glyphs' own
// corner pixels show at the top-left and bottom-right.
TEST_F(CardFaceTest, GlyphsDecideTwoCornersAndTheOtherTwoStayBlack) {
    struct Case {
        std::string name;
        int suit;
        int topLeft;
        int bottomRight;
    };
    const Case cases[] = {
        {"suit 1, inked corners", 1, 2, 1},
        {"suit 3, inked corners", 3, 1, 2},
        {"suit 4, white corners", 4, 3, 3},
        {"suit 2, black corners", 2, 0, 0},
    };
    for (const Case& c : cases) {
        int set = glyphSet(suitFromNumber(c.suit));
        // Pixel 0 of row 0 of the top glyph and pixel 7 of row 7 of the bottom one.
        auto topByte = static_cast<std::size_t>(2 * (set + 4 * 4));
        auto bottomByte = static_cast<std::size_t>(2 * (set + 2 + 4 * 4 + 44 * 7) + 1);
        gs.glyphData[topByte] =
            static_cast<std::uint8_t>((gs.glyphData[topByte] & 0x3F) | (c.topLeft << 6));
        gs.glyphData[bottomByte] =
            static_cast<std::uint8_t>((gs.glyphData[bottomByte] & 0xFC) | c.bottomRight);
        fillBox(0, 0, 319, 199, kBackground);
        drawCardFace(60, 80, 5, suitFromNumber(c.suit));
        EXPECT_EQ(px(61, 80), c.topLeft) << c.name << ": top-left";
        EXPECT_EQ(px(99, 126), c.bottomRight) << c.name << ": bottom-right";
        EXPECT_EQ(px(99, 80), 0) << c.name << ": top-right";
        EXPECT_EQ(px(61, 126), 0) << c.name << ": bottom-left";
    }
}

TEST_F(CardFaceTest, GlyphSetFollowsTheSuit) {
    EXPECT_EQ(glyphSet(Suit::Spades), 0);
    EXPECT_EQ(glyphSet(Suit::Hearts), 1);
    EXPECT_EQ(glyphSet(Suit::Diamonds), 1);
    EXPECT_EQ(glyphSet(Suit::Clubs), 0);
}

// Only the pixel rows of the work images change; their headers stay as
// start-up set them.
TEST_F(CardFaceTest, WorkImagesHoldTheLastCardsRows) {
    drawCardFace(1, 10, 7, Suit::Diamonds);
    auto word = [](const auto& image, int row) {
        return image[static_cast<std::size_t>(4 + 2 * row)] |
               (image[static_cast<std::size_t>(5 + 2 * row)] << 8);
    };
    auto dataWord = [](int offset) {
        return gs.glyphData[static_cast<std::size_t>(offset)] |
               (gs.glyphData[static_cast<std::size_t>(offset) + 1] << 8);
    };
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(word(gs.valueImageTop, j), dataWord(2 * (1 + 24 + 44 * j))) << "top row " << j;
        EXPECT_EQ(word(gs.valueImageBottom, j), dataWord(2 * (3 + 24 + 44 * j)))
            << "bottom row " << j;
    }
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(word(gs.pipImageUpright, r), dataWord(704 + 2 * (2 + 4 * r)))
            << "upright row " << r;
        EXPECT_EQ(word(gs.pipImageInverted, r), dataWord(704 + 2 * (2 + 4 * (6 - r))))
            << "inverted row " << r;
    }
    const std::array<std::uint8_t, 4> valueHeader = {16, 0, 8, 0};
    const std::array<std::uint8_t, 4> pipHeader = {14, 0, 7, 0};
    EXPECT_TRUE(std::equal(valueHeader.begin(), valueHeader.end(), gs.valueImageTop.begin()));
    EXPECT_TRUE(std::equal(valueHeader.begin(), valueHeader.end(), gs.valueImageBottom.begin()));
    EXPECT_TRUE(std::equal(pipHeader.begin(), pipHeader.end(), gs.pipImageUpright.begin()));
    EXPECT_TRUE(std::equal(pipHeader.begin(), pipHeader.end(), gs.pipImageInverted.begin()));
}

// A newer card covers an older one fully down to its face's last row; the
// two rows below keep the older card's pixels except in the separator column.
TEST_F(CardFaceTest, CardOverAnOlderCardReplacesItsRectangle) {
    fillBox(0, 0, 319, 199, kBackground);
    drawCardFace(40, 64, 11, Suit::Hearts);
    drawCardFace(40, 62, 1, Suit::Clubs);
    CardPicture older = expectedCard(11, 2);
    CardPicture newer = expectedCard(1, 4);
    for (int dy = 0; dy <= 48; ++dy) {
        for (int dx = 0; dx < 40; ++dx) {
            int expected = newer[dy][dx];
            if (expected == kUntouched) expected = older[dy - 2][dx];
            ASSERT_EQ(px(40 + dx, 62 + dy), expected) << "(+" << dx << ",+" << dy << ")";
        }
    }
}

// A face drawn again, at another place, over other pixels, or after the
// glyph data under it changed, is drawn as it would be the first time.
TEST_F(CardFaceTest, AFaceDrawnAgainFollowsItsPlaceAndTheDataOfTheMoment) {
    fillBox(0, 0, 319, 199, kBackground);
    drawCardFace(101, 37, 9, Suit::Hearts);
    EXPECT_EQ(cardDifferences(101, 37, expectedCard(9, 2)), "") << "first";
    fillBox(0, 0, 319, 199, 2);
    fillBox(6, 119, 47, 169, kBackground);
    drawCardFace(7, 120, 9, Suit::Hearts);
    EXPECT_EQ(cardDifferences(7, 120, expectedCard(9, 2)), "") << "again elsewhere";
    // Row 3 of suit 2's pip, and row 5 of set 1's top value glyph for 9.
    gs.glyphData[704 + 2 * (1 + 4 * 3)] ^= 0xFF;
    gs.glyphData[2 * (1 + 4 * 8 + 44 * 5)] ^= 0xFF;
    fillBox(0, 0, 319, 199, kBackground);
    drawCardFace(101, 37, 9, Suit::Hearts);
    EXPECT_EQ(cardDifferences(101, 37, expectedCard(9, 2)), "") << "after the data changed";
    // Partly off the screen, it is still clipped as ever.
    fillBox(0, 0, 319, 199, kBackground);
    drawCardFace(300, 180, 9, Suit::Hearts);
    CardPicture want = expectedCard(9, 2);
    for (int dy = 0; dy < 20; ++dy) {
        for (int dx = 0; dx < 20; ++dx) {
            int expected = want[dy][dx] == kUntouched ? kBackground : want[dy][dx];
            ASSERT_EQ(px(300 + dx, 180 + dy), expected) << "(+" << dx << ",+" << dy << ")";
        }
    }
}

}  // namespace
}  // namespace skel
