#pragma once

namespace skel {

void drawTableFrame();
void drawTopCard();
void drawSuitBox();

// Whether pixel (x, y) lies in the suit-to-match box.
bool inSuitBox(int x, int y);

}  // namespace skel
