#include "display/table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "display/card_face.h"
#include "pc/services.h"
#include "state/game_state.h"
#include "tests/display/display_fixture.h"

namespace skel {
namespace {

using test::describeDifferences;
using test::px;
using test::screenPixels;
using test::suitImagePixel;

class TableTest : public test::DisplayTest {};

bool inTitle(int x, int y) {
    return x >= 112 && x <= 199 && y <= 7;
}

TEST_F(TableTest, FrameStartsFromACleanGraphicsScreen) {
    setTextMode();
    locate(10, 5);
    printText("left over", true);
    drawTableFrame();
    EXPECT_EQ(machine().screen().mode(), ScreenMode::Graphics);
    for (int y = 8; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (y == 119 || y >= 128) continue;
            ASSERT_EQ(px(x, y), 0) << "(" << x << "," << y << ")";
        }
    }
}

// The band is an outline from (1,1) to (319,4) in magenta, cut by the title's
// cells between x 112 and 199.
TEST_F(TableTest, TopBandIsAMagentaOutlineCutByTheTitle) {
    drawTableFrame();
    for (int y = 0; y <= 7; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (inTitle(x, y)) continue;
            bool onBand =
                x >= 1 && ((y == 1 || y == 4) || ((y == 2 || y == 3) && (x == 1 || x == 319)));
            ASSERT_EQ(px(x, y), onBand ? 2 : 0) << "(" << x << "," << y << ")";
        }
    }
    for (int y = 0; y <= 7; ++y) {
        for (int x = 112; x <= 199; ++x) {
            ASSERT_NE(px(x, y), 2) << "band inside the title at (" << x << "," << y << ")";
        }
    }
    // Cells holding band pixels read as shade characters.
    std::string band;
    for (int i = 0; i < 14; ++i) band += "\u2592";
    EXPECT_EQ(machine().screen().asText()[0], band + " YOUR HAND " + band + "\u2592");
}

TEST_F(TableTest, DividingLineIsWhiteAcrossTheScreenFromX1) {
    drawTableFrame();
    EXPECT_EQ(px(0, 119), 0);
    for (int x = 1; x < 320; ++x) ASSERT_EQ(px(x, 119), 3) << "x " << x;
    for (int x = 0; x < 320; ++x) {
        ASSERT_EQ(px(x, 118), 0) << "above, x " << x;
        ASSERT_EQ(px(x, 120), 0) << "below, x " << x;
    }
}

// Everything below the dividing line is text: the labels beside the top card
// and the suit box and the quit hint, nothing else.
TEST_F(TableTest, LabelsStandInTheirCells) {
    drawTableFrame();
    std::vector<std::string> text = machine().screen().asText();
    const std::string blank(40, ' ');
    std::vector<std::string> want(25, blank);
    auto put = [&](int row, int column, const std::string& label) {
        want[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(column - 1),
                                                        label.size(), label);
    };
    put(17, 27, "Q-QUIT");
    put(19, 4, "TOP");
    put(20, 3, "CARD");
    put(19, 14, "SUIT");
    put(20, 15, "TO");
    put(21, 14, "MATCH");
    for (int row = 16; row <= 25; ++row) {
        EXPECT_EQ(text[static_cast<std::size_t>(row - 1)], want[static_cast<std::size_t>(row - 1)])
            << "row " << row;
    }
    // The quit hint does not end its line.
    EXPECT_EQ(machine().screen().cursorRow(), 17);
    EXPECT_EQ(machine().screen().cursorColumn(), 33);
}

// The top card is looked up through the card tables, which the deal may
// have changed, and drawn at (49,129).
TEST_F(TableTest, TopCardIsTheFaceOfTopCardAt49And129) {
    gs.topCard = 17;
    gs.cardValue[17] = 9;
    gs.cardSuit[17] = Suit::Diamonds;
    drawCardFace(49, 129, 9, Suit::Diamonds);
    std::vector<std::uint8_t> want = screenPixels();
    setGraphicsMode();
    drawTopCard();
    EXPECT_EQ(describeDifferences(want, screenPixels()), "");
    EXPECT_EQ(px(49, 177), 0);
    EXPECT_EQ(px(88, 150), 3);
}

// The box is white from (145,143) to (164,167) with the suit's image at
// (148,148); every suit's image is copied whole, and a change of suit
// leaves nothing of the former image.
TEST_F(TableTest, SuitBoxShowsTheSuitToMatchInAWhiteBox) {
    for (int suit = 1; suit <= 4; ++suit) {
        fillBox(0, 0, 319, 199, 1);
        gs.suitToMatch = suitFromNumber(suit);
        drawSuitBox();
        for (int y = 140; y <= 170; ++y) {
            for (int x = 140; x <= 170; ++x) {
                bool inBox = x >= 145 && x <= 164 && y >= 143 && y <= 167;
                bool inImage = x >= 148 && x <= 161 && y >= 148 && y <= 161;
                int want = inImage ? suitImagePixel(suit, y - 148, x - 148) : inBox ? 3 : 1;
                ASSERT_EQ(px(x, y), want) << "suit " << suit << " (" << x << "," << y << ")";
            }
        }
    }
}

TEST_F(TableTest, ChangingTheSuitRedrawsTheWholeBox) {
    // Suit 2 gets an image of 8 x 8 pixels, so a box that were not painted
    // white again would keep the edges of suit 1's 14 x 14 image.
    gs.glyphData[828] = 16;
    gs.glyphData[830] = 8;
    gs.suitToMatch = Suit::Spades;
    drawSuitBox();
    gs.suitToMatch = Suit::Hearts;
    drawSuitBox();
    for (int y = 143; y <= 167; ++y) {
        for (int x = 145; x <= 164; ++x) {
            bool inImage = x >= 148 && x <= 155 && y >= 148 && y <= 155;
            int want = inImage ? suitImagePixel(2, y - 148, x - 148) : 3;
            ASSERT_EQ(px(x, y), want) << "(" << x << "," << y << ")";
        }
    }
}

// After an eight the box shows the chosen suit while the top card keeps the
// eight's own suit in its corner symbol.
TEST_F(TableTest, TopCardAndSuitBoxFollowTheirOwnVariables) {
    gs.topCard = 30;
    gs.cardValue[30] = 8;
    gs.cardSuit[30] = Suit::Spades;
    gs.suitToMatch = Suit::Diamonds;
    drawTopCard();
    drawSuitBox();
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            ASSERT_EQ(px(49 + 2 + c, 129 + 10 + r), test::pipPixel(1, r, c))
                << "corner symbol row " << r << " column " << c;
        }
    }
    for (int r = 0; r < 14; ++r) {
        for (int c = 0; c < 14; ++c) {
            ASSERT_EQ(px(148 + c, 148 + r), suitImagePixel(3, r, c))
                << "suit image row " << r << " column " << c;
        }
    }
}

}  // namespace
}  // namespace skel
