#pragma once

namespace skel {

void playerTurn();
void layCard();
void playEight();
void drawOrPass();

}  // namespace skel
