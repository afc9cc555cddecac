#pragma once

namespace skel {

void roundTally();
void showGameResult();

}  // namespace skel
