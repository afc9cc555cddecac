#pragma once

namespace skel {

// The value-glyph set of a suit: 1 for suits 2 and 3, 0 for suits 1 and 4.
int glyphSet(int suit);
// Draws one card with its top-left point (the top of the separator) at (x, y).
void drawCardFace(int x, int y, int value, int suit);

}  // namespace skel
