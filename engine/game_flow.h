#pragma once

namespace skel {

void playGame();
// The table of a round just dealt: the frame, the top card, the suit box, the
// whole hand with the cursor on its first card, and the computer's count.
void layOutRound();

}  // namespace skel
