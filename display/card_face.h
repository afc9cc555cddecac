#pragma once

#include "state/suit.h"

namespace skel {

// The value-glyph set of a suit: 1 for hearts and diamonds, 0 for spades and
// clubs.
int glyphSet(Suit suit);
// Draws one card with its top-left point (the top of the separator) at (x, y).
void drawCardFace(int x, int y, int value, Suit suit);

}  // namespace skel
