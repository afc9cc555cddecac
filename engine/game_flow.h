#pragma once

namespace skel {

void playGame();

}  // namespace skel
