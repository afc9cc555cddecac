#pragma once

namespace skel {

void drawTableFrame();
void drawTopCard();
void drawSuitBox();

}  // namespace skel
