#pragma once

#include "pc/text_place.h"

namespace skel {

// Under the totals, beneath "Hit any key for another round": the words a
// click quits by, as Q does.
inline constexpr TextPlace kQuitWordAtTally{19, 14, "(Q TO QUIT)"};

void roundTally();
void showGameResult();

}  // namespace skel
