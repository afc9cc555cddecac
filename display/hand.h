#pragma once

namespace skel {

void drawHand();
void eraseFirstHandCard();
void moveCursorLeft();
void moveCursorRight();

}  // namespace skel
