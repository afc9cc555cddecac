#include "engine/pause.h"

#include "pc/services.h"
#include "state/game_state.h"

namespace skel {

void pauseForDelay() {
    discardPendingKeys();
    pauseSteps(gs.delaySetting);
}

void toneIfSoundOn(int frequencyHz, int durationTicks) {
    if (gs.soundOn) playTone(frequencyHz, durationTicks);
}

}  // namespace skel
