#include "display/hand.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "display/card_face.h"
#include "pc/services.h"
#include "state/game_state.h"
#include "tests/display/card_picture.h"
#include "tests/display/display_fixture.h"
#include "tests/support/hand_places.h"

namespace skel {
namespace {

using test::describeDifferences;
using test::px;
using test::screenPixels;

// Card k has value (k - 1) mod 11 + 1 and suit (k - 1) div 11 + 1, so with the
// pattern glyph data every card of the deck looks different.
void fillCardTables() {
    for (int k = 1; k <= kDeckSize; ++k) {
        gs.cardValue[static_cast<std::size_t>(k)] = (k - 1) % 11 + 1;
        gs.cardSuit[static_cast<std::size_t>(k)] = suitFromNumber((k - 1) / 11 + 1);
    }
}

// A hand of count cards in a mixed order that visits every suit.
std::vector<int> handOf(int count) {
    std::vector<int> cards;
    cards.reserve(count);
    for (int i = 0; i < count; ++i) cards.push_back((i * 17) % kDeckSize + 1);
    return cards;
}

void setHand(const std::vector<int>& cards) {
    gs.playerHand.fill(0);
    for (std::size_t i = 0; i < cards.size(); ++i) gs.playerHand[i + 1] = cards[i];
    gs.playerCount = static_cast<int>(cards.size());
}

// The whole hand drawn on a cleared screen, as at the start of a round.
void drawWholeHand(const std::vector<int>& cards) {
    setGraphicsMode();
    setHand(cards);
    gs.shownCount = gs.playerCount;
    gs.handPos = 1;
    drawHand();
}

std::vector<std::uint8_t> screenOfWholeHand(const std::vector<int>& cards) {
    int cursorX = gs.cursorX;
    int cursorY = gs.cursorY;
    std::string lastKey = gs.lastKey;
    drawWholeHand(cards);
    std::vector<std::uint8_t> pixels = screenPixels();
    gs.cursorX = cursorX;
    gs.cursorY = cursorY;
    gs.lastKey = lastKey;
    return pixels;
}

class HandTest : public test::DisplayTest {
  protected:
    void SetUp() override {
        test::DisplayTest::SetUp();
        fillCardTables();
    }
};

// Every card stands at its place; all but the last of a row show the strip
// of their 16 leftmost columns, the last of a row the whole card.
TEST_F(HandTest, CardsStandAtTheirPlacesInBothRows) {
    std::vector<int> cards = handOf(36);
    drawWholeHand(cards);
    for (int p = 1; p <= 36; ++p) {
        int row = p <= 18 ? 1 : 2;
        int column = p - 18 * (row - 1);
        int x = testing::kCardLeftX[static_cast<std::size_t>(column - 1)];
        int y = testing::kCardTopY[static_cast<std::size_t>(row - 1)];
        int card = cards[static_cast<std::size_t>(p - 1)];
        test::CardPicture want =
            test::expectedCard(gs.cardValue[static_cast<std::size_t>(card)],
                               suitNumber(gs.cardSuit[static_cast<std::size_t>(card)]));
        int shownColumns = column == 18 ? 40 : 16;
        int wrong = 0;
        for (int dy = 0; dy <= 48; ++dy) {
            for (int dx = 0; dx < shownColumns; ++dx) {
                int expected = want[dy][dx] == test::kUntouched ? 0 : want[dy][dx];
                if (px(x + dx, y + dy) != expected) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "position " << p << " at (" << x << "," << y << ")";
    }
    // Nothing outside the two rows: the right margin and the gap between them.
    for (int y = 0; y < 120; ++y) {
        for (int x = 313; x < 320; ++x) ASSERT_EQ(px(x, y), 0) << "(" << x << "," << y << ")";
    }
    for (int y = 59; y < 65; ++y) {
        for (int x = 0; x < 320; ++x) ASSERT_EQ(px(x, y), 0) << "(" << x << "," << y << ")";
    }
}

// The last card of a hand drawn on a cyan screen: its separator, its face
// and the untouched screen around it give its place.
TEST_F(HandTest, KnownPlacesOfTheLastCard) {
    struct Case {
        std::string name;
        int count;
        int separatorX;
        int topY;
    };
    const Case cases[] = {
        {"position 1", 1, 1, 10},   {"position 2", 2, 17, 10},   {"position 18", 18, 273, 10},
        {"position 19", 19, 1, 65}, {"position 20", 20, 17, 65}, {"position 36", 36, 273, 65},
    };
    for (const Case& c : cases) {
        fillBox(0, 0, 319, 199, 1);
        setHand(handOf(c.count));
        gs.shownCount = gs.playerCount;
        gs.handPos = 1;
        drawHand();
        for (int y = c.topY; y <= c.topY + 48; ++y) {
            EXPECT_EQ(px(c.separatorX, y), 0) << c.name << ": separator at y " << y;
        }
        EXPECT_EQ(px(c.separatorX + 20, c.topY + 2), 3) << c.name << ": face top";
        EXPECT_EQ(px(c.separatorX + 20, c.topY + 45), 3) << c.name << ": face bottom";
        EXPECT_EQ(px(c.separatorX + 20, c.topY - 1), 1) << c.name << ": above";
        EXPECT_EQ(px(c.separatorX + 20, c.topY + 47), 1) << c.name << ": below";
        EXPECT_EQ(px(c.separatorX + 40, c.topY + 23), 1) << c.name << ": right";
        EXPECT_EQ(px(c.separatorX + 39, c.topY + 23), 3) << c.name << ": right edge";
    }
}

enum class Change { Lay, Draw, Pass };

struct ChangeCase {
    std::string name;
    int before;
    Change change;
    int position;  // the card laid
    int cursorX;
    int cursorY;
    std::string key;
    int wantCursorX;
};

// Applies one change of the hand as the player's turn makes it, then redraws
// the hand as the turn's end does.
void applyChange(const ChangeCase& c) {
    gs.shownCount = gs.playerCount;
    gs.lastKey = c.key;
    gs.cursorX = c.cursorX;
    gs.cursorY = c.cursorY;
    switch (c.change) {
        case Change::Lay:
            gs.handPos = c.position;
            --gs.playerCount;
            if (gs.playerCount < 1) {
                eraseFirstHandCard();
            } else {
                for (int i = c.position; i <= gs.playerCount; ++i) {
                    gs.playerHand[static_cast<std::size_t>(i)] =
                        gs.playerHand[static_cast<std::size_t>(i + 1)];
                }
            }
            break;
        case Change::Draw:
            gs.handPos = gs.playerCount;
            ++gs.playerCount;
            gs.playerHand[static_cast<std::size_t>(gs.playerCount)] = handOf(gs.playerCount).back();
            gs.shownCount = gs.playerCount;
            break;
        case Change::Pass:
            gs.handPos = gs.playerCount;
            break;
    }
    drawHand();
}

// A hand brought up to date after a change must look exactly as the new hand
// drawn whole on a cleared screen: nothing of the vacated places is left.
TEST_F(HandTest, HandAfterAChangeLooksAsIfDrawnWhole) {
    const ChangeCase cases[] = {
        {"lay the 19th card, the only one of row 2", 19, Change::Lay, 19, 5, 49, "\r", 5},
        {"lay the last card of row 1 while row 2 exists", 25, Change::Lay, 18, 5, 49, "\r", 5},
        {"lay the first of 25 cards", 25, Change::Lay, 1, 5, 49, "\r", 5},
        {"lay the last of 25 cards", 25, Change::Lay, 25, 5, 49, "\r", 5},
        {"lay the 20th of 20 cards", 20, Change::Lay, 20, 5, 49, "\r", 5},
        {"lay the first of 19 cards", 19, Change::Lay, 1, 5, 49, "\r", 5},
        {"lay the last of 36 cards", 36, Change::Lay, 36, 5, 49, "\r", 5},
        {"lay the 18th of 18 cards", 18, Change::Lay, 18, 5, 49, "\r", 5},
        {"lay a middle card of 7", 7, Change::Lay, 4, 5, 49, "\r", 5},
        {"lay the last of 7", 7, Change::Lay, 7, 5, 49, "\r", 5},
        {"lay one of 2 cards", 2, Change::Lay, 1, 5, 49, "\r", 5},
        {"lay the only card; the cursor is not touched", 1, Change::Lay, 1, 37, 49, "\r", 37},
        {"draw an 8th card", 7, Change::Draw, 0, 69, 49, "d", 69},
        {"draw a 19th card into row 2", 18, Change::Draw, 0, 277, 49, "D", 277},
        {"draw a 20th card", 19, Change::Draw, 0, 5, 104, "d", 5},
        {"draw a 36th card", 35, Change::Draw, 0, 37, 104, "d", 37},
        {"pass with 7 cards", 7, Change::Pass, 0, 53, 49, "d", 53},
        {"pass with 19 cards", 19, Change::Pass, 0, 5, 104, "D", 5},
    };
    for (const ChangeCase& c : cases) {
        std::vector<int> after = handOf(c.before);
        if (c.change == Change::Lay) after.erase(after.begin() + (c.position - 1));
        if (c.change == Change::Draw) after = handOf(c.before + 1);
        std::vector<std::uint8_t> want = screenOfWholeHand(after);

        drawWholeHand(handOf(c.before));
        applyChange(c);
        EXPECT_EQ(describeDifferences(want, screenPixels()), "") << c.name;
        EXPECT_EQ(gs.cursorX, c.wantCursorX) << c.name;
        EXPECT_EQ(gs.cursorY, c.cursorY) << c.name;
    }
}

// The blanking of a shrunk hand, seen on the places it must clear.
TEST_F(HandTest, VacatedPlacesAreBlank) {
    drawWholeHand(handOf(19));
    applyChange({"19th", 19, Change::Lay, 19, 5, 49, "\r", 5});
    for (int y = 60; y <= 118; ++y) {
        for (int x = 0; x < 320; ++x) ASSERT_EQ(px(x, y), 0) << "row 2 (" << x << "," << y << ")";
    }

    drawWholeHand(handOf(25));
    applyChange({"row 1 end", 25, Change::Lay, 18, 5, 49, "\r", 5});
    for (int y = 65; y <= 118; ++y) {
        for (int x = 121; x < 320; ++x) {
            ASSERT_EQ(px(x, y), 0) << "behind card 24 (" << x << "," << y << ")";
        }
    }

    drawWholeHand(handOf(1));
    applyChange({"only", 1, Change::Lay, 1, 5, 49, "\r", 5});
    for (int y = 0; y <= 118; ++y) {
        for (int x = 0; x < 320; ++x) ASSERT_EQ(px(x, y), 0) << "empty (" << x << "," << y << ")";
    }
}

// Redrawing the whole hand (the return from the help screen) steps the
// cursor one card left from column 3 on; after a draw it stays.
TEST_F(HandTest, WholeRedrawStepsTheCursorFromColumnThreeOn) {
    struct Case {
        std::string name;
        int count;
        int cursorX;
        int cursorY;
        std::string key;
        int wantCursorX;
    };
    const Case cases[] = {
        {"column 1 stays", 10, 5, 49, "h", 5},
        {"column 2 stays", 10, 21, 49, "h", 21},
        {"column 3 goes to column 2", 10, 37, 49, "h", 21},
        {"column 18 goes to column 17", 18, 277, 49, "H", 261},
        {"row 2 column 3 goes to column 2", 25, 37, 104, "h", 21},
        {"row 2 column 2 stays", 25, 21, 104, "h", 21},
        {"after d the cursor stays", 10, 69, 49, "d", 69},
        {"after D the cursor stays", 25, 37, 104, "D", 37},
    };
    for (const Case& c : cases) {
        gs.cursorX = c.cursorX;
        gs.cursorY = c.cursorY;
        gs.lastKey = c.key;
        drawWholeHand(handOf(c.count));
        EXPECT_EQ(gs.cursorX, c.wantCursorX) << c.name;
        EXPECT_EQ(gs.cursorY, c.cursorY) << c.name;
    }
}

TEST_F(HandTest, EraseFirstHandCardBlanksPositionOneWithItsMargin) {
    fillBox(0, 0, 319, 199, 1);
    eraseFirstHandCard();
    for (int y = 0; y <= 70; ++y) {
        for (int x = 0; x <= 50; ++x) {
            bool inside = x >= 1 && x <= 41 && y >= 9 && y <= 60;
            ASSERT_EQ(px(x, y), inside ? 0 : 1) << "(" << x << "," << y << ")";
        }
    }
}

enum class Move { Left, Right };

// The cursor moves of the edge cases, each from a start place to a result.
TEST_F(HandTest, CursorMovesAtTheEdges) {
    struct Case {
        std::string name;
        int count;
        Move move;
        int fromX;
        int fromY;
        int wantX;
        int wantY;
    };
    const Case cases[] = {
        {"left from the first card with 18 cards", 18, Move::Left, 5, 49, 277, 49},
        {"left from the first card with 25 cards", 25, Move::Left, 5, 49, 101, 104},
        {"left from the first card with 36 cards", 36, Move::Left, 5, 49, 277, 104},
        {"left from the first card with 19 cards", 19, Move::Left, 5, 49, 5, 104},
        {"left from the first card with 7 cards", 7, Move::Left, 5, 49, 101, 49},
        {"left with 1 card stays", 1, Move::Left, 5, 49, 5, 49},
        {"left from the first card of row 2", 25, Move::Left, 5, 104, 277, 49},
        {"left inside row 1", 7, Move::Left, 37, 49, 21, 49},
        {"left inside row 2", 25, Move::Left, 37, 104, 21, 104},
        {"right from column 18 with 18 cards", 18, Move::Right, 277, 49, 5, 49},
        {"right from column 18 with 19 cards", 19, Move::Right, 277, 49, 5, 104},
        {"right from column 18 with 36 cards", 36, Move::Right, 277, 49, 5, 104},
        {"right from the last card of row 2", 25, Move::Right, 101, 104, 5, 49},
        {"right from the last of 36", 36, Move::Right, 277, 104, 5, 49},
        {"right from the last of 7", 7, Move::Right, 101, 49, 5, 49},
        {"right with 1 card stays", 1, Move::Right, 5, 49, 5, 49},
        {"right inside row 1", 7, Move::Right, 21, 49, 37, 49},
        {"right inside row 2", 25, Move::Right, 5, 104, 21, 104},
    };
    for (const Case& c : cases) {
        gs.playerCount = c.count;
        gs.cursorX = c.fromX;
        gs.cursorY = c.fromY;
        if (c.move == Move::Left) {
            moveCursorLeft();
        } else {
            moveCursorRight();
        }
        EXPECT_EQ(gs.cursorX, c.wantX) << c.name;
        EXPECT_EQ(gs.cursorY, c.wantY) << c.name;
    }
}

// For every hand size the moves go round the positions 1..count as a ring and
// always land on a cursor place, the one that stands for the position reached.
TEST_F(HandTest, CursorMovesGoRoundTheHandAsARing) {
    for (int count = 1; count <= 36; ++count) {
        for (int p = 1; p <= count; ++p) {
            for (Move move : {Move::Left, Move::Right}) {
                std::string name = "count " + std::to_string(count) + " position " +
                                   std::to_string(p) + (move == Move::Left ? " left" : " right");
                gs.playerCount = count;
                int column = p <= 18 ? p : p - 18;
                gs.cursorX = 16 * column - 11;
                gs.cursorY = p <= 18 ? 49 : 104;
                if (move == Move::Left) {
                    moveCursorLeft();
                } else {
                    moveCursorRight();
                }
                int want = move == Move::Left ? (p == 1 ? count : p - 1) : (p == count ? 1 : p + 1);
                int wantColumn = want <= 18 ? want : want - 18;
                ASSERT_EQ(gs.cursorX, 16 * wantColumn - 11) << name;
                ASSERT_EQ(gs.cursorY, want <= 18 ? 49 : 104) << name;
                ASSERT_EQ(handPositionUnderCursor(gs.cursorX, gs.cursorY), want) << name;
            }
        }
    }
}

}  // namespace
}  // namespace skel
