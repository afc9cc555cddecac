#pragma once

namespace skel {

void computerTurn();
void computerPlayMatch();
void computerPlayEight();
void computerDrawOrPass();

}  // namespace skel
