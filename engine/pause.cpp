#include "pause.h"

#include "game_state.h"
#include "platform.h"

namespace skel {

void pauseForDelay() {
    discardPendingKeys();
    pauseSteps(gs.delaySetting);
}

void toneIfSoundOn(int frequencyHz, int durationTicks) {
    if (gs.soundOn) playTone(frequencyHz, durationTicks);
}

}  // namespace skel
