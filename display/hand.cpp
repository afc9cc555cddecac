#include "display/hand.h"

#include <algorithm>
#include <cstddef>

#include "display/card_face.h"
#include "pc/colours.h"
#include "pc/services.h"
#include "state/game_state.h"

namespace skel {
namespace {

constexpr int kCardsPerRow = 18;
constexpr int kFirstRowCursorY = kCursorStartY;
constexpr int kRowStepY = 55;
constexpr int kLastColumnCursorX = 277;
// A card's face with its separator line; the next card of the row covers all
// but the first strip.
constexpr int kCardWidth = 40;
constexpr int kCardHeight = 47;
constexpr int kStripWidth = 16;

// The left and top pixels of the card in a column (1 to 18) and a row (1 or
// 2) of the hand, as it is drawn and as a point is found on it.
constexpr int cardLeft(int column) {
    return 16 * column - 15;
}
constexpr int cardTop(int row) {
    return 55 * row - 45;
}

// Column and row of a hand position counted from the start of the hand; a
// column beyond the first row is carried into the second.
void splitPosition(int& column, int& row) {
    row = 1;
    if (column > kCardsPerRow) {
        column -= kCardsPerRow;
        row = 2;
    }
}

// Clears the place behind the new last card, where the old last card stood,
// and the new last card's right part, which is drawn again afterwards.
void blankVacatedPlace() {
    int column = gs.playerCount;
    int row = 1;
    splitPosition(column, row);
    fillBox(16 * column + 9, 55 * row - 45, 16 * column + 40, 55 * row + 5,
            graphics_colour::kBackground);
}

void drawHandCard(int position, int column, int row) {
    int card = gs.playerHand[static_cast<std::size_t>(position)];
    drawCardFace(cardLeft(column), cardTop(row), gs.cardValue[static_cast<std::size_t>(card)],
                 gs.cardSuit[static_cast<std::size_t>(card)]);
}

// After a draw the cursor stays on the card it stood on. Otherwise the hand
// was redrawn on the return from the help screen, and the cursor steps one
// card left when it stood in column 3 or beyond.
void stepCursorAfterRedraw() {
    if (gs.lastKey == "d" || gs.lastKey == "D") return;
    if ((gs.cursorX - kCursorStartX) / 16 > 1) gs.cursorX -= 16;
}

}  // namespace

// Redraws from handPos to the end of the hand. Positions before handPos keep
// their visible strips; a hand that shrank has its vacated places blanked
// first, the single card of the second row included.
void drawHand() {
    int column = gs.handPos - 1;
    int row = 1;
    splitPosition(column, row);
    if (gs.shownCount == kCardsPerRow + 1 && gs.playerCount == kCardsPerRow) {
        fillBox(1, 64, 41, 115, graphics_colour::kBackground);
    }
    if (gs.shownCount > gs.playerCount) blankVacatedPlace();
    if (gs.playerCount < 1) return;
    if (gs.handPos > gs.playerCount) {
        gs.handPos = gs.playerCount;
        --column;
    }
    for (int i = gs.handPos; i <= gs.playerCount; ++i) {
        ++column;
        if (column > kCardsPerRow) {
            column = 1;
            ++row;
        }
        drawHandCard(i, column, row);
    }
    stepCursorAfterRedraw();
}

void eraseFirstHandCard() {
    fillBox(1, 9, 41, 60, graphics_colour::kBackground);
}

// The cursor runs over the hand positions as a ring: from the first card it
// goes to the last one, which may stand in the second row.
void moveCursorLeft() {
    if (gs.cursorX > kCursorStartX) {
        gs.cursorX -= 16;
        return;
    }
    if (gs.cursorY > kFirstRowCursorY) {
        gs.cursorX = kLastColumnCursorX;
        gs.cursorY = kFirstRowCursorY;
        return;
    }
    if (gs.playerCount < kCardsPerRow) {
        gs.cursorX = 16 * gs.playerCount - 11;
        return;
    }
    int column = gs.playerCount;
    if (column > kCardsPerRow) {
        column -= kCardsPerRow;
        gs.cursorY += kRowStepY;
    }
    gs.cursorX = 16 * column - 11;
}

// The cursor's place counted along both rows, as if the second row went on
// from the first one's end, tells whether a card follows it.
void moveCursorRight() {
    int linear = gs.cursorY == kFirstRowCursorY ? gs.cursorX : gs.cursorX + 16 * kCardsPerRow;
    if (16 * gs.playerCount - 16 > linear && gs.cursorX < kLastColumnCursorX) {
        gs.cursorX += 16;
        return;
    }
    if (gs.cursorY == kFirstRowCursorY && gs.playerCount > kCardsPerRow) {
        gs.cursorX = kCursorStartX;
        gs.cursorY += kRowStepY;
        return;
    }
    gs.cursorX = kCursorStartX;
    gs.cursorY = kFirstRowCursorY;
}

int handPositionAt(int x, int y, int count) {
    for (int row = 1; row <= 2; ++row) {
        int top = cardTop(row);
        if (y < top || y > top + kCardHeight - 1) continue;
        int first = kCardsPerRow * (row - 1) + 1;
        int last = std::min(count, kCardsPerRow * row);
        for (int position = first; position <= last; ++position) {
            int left = cardLeft(position - first + 1);
            int width = position == last ? kCardWidth : kStripWidth;
            if (x >= left && x < left + width) return position;
        }
    }
    return 0;
}

HandCardPlace handCardPlace(int position, int count) {
    if (position < 1 || position > std::min(count, 2 * kCardsPerRow)) return {};
    int row = (position - 1) / kCardsPerRow + 1;
    int column = (position - 1) % kCardsPerRow + 1;
    bool lastOfRow = position == std::min(count, kCardsPerRow * row);
    return HandCardPlace{cardLeft(column), cardTop(row), lastOfRow ? kCardWidth : kStripWidth,
                         kCardHeight};
}

int handPositionUnderCursor(int cursorX, int cursorY) {
    return (cursorX + 11) / 16 + (cursorY > kFirstRowCursorY ? kCardsPerRow : 0);
}

}  // namespace skel
