#pragma once

namespace skel {

// The cursor's place on the first card of the hand, where each turn starts.
inline constexpr int kCursorStartX = 5;
inline constexpr int kCursorStartY = 49;

void drawHand();
void eraseFirstHandCard();
void moveCursorLeft();
void moveCursorRight();

// The hand position whose card shows at pixel (x, y) when the hand holds
// count cards, or 0 where no card shows. Each card but the last of its row is
// seen only in its 16-pixel strip; the last one is seen whole.
int handPositionAt(int x, int y, int count);
// Where the card of a hand position shows (its strip, or the whole card for
// the last of its row) when the hand holds count cards; all 0 for a position
// that does not show.
struct HandCardPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
HandCardPlace handCardPlace(int position, int count);
// The hand position the cursor at (cursorX, cursorY) stands on.
int handPositionUnderCursor(int cursorX, int cursorY);

}  // namespace skel
