#include "pause.h"

#include "game_state.h"
#include "platform.h"

namespace skel {

void pauseForDelay() {
    discardPendingKeys();
    pauseSteps(gs.delaySetting);
}

}  // namespace skel
