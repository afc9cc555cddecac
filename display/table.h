#pragma once

#include "pc/text_place.h"

namespace skel {

// The word on the table a click quits by, as Q does.
inline constexpr TextPlace kQuitWordOnTable{17, 27, "Q-QUIT"};

void drawTableFrame();
void drawTopCard();
void drawSuitBox();

// Whether pixel (x, y) lies in the suit-to-match box.
bool inSuitBox(int x, int y);

}  // namespace skel
