#include "table_text.h"

#include "game_events.h"
#include "game_state.h"
#include "platform.h"

namespace skel {

void showStatus(std::string_view first, std::string_view second) {
    locate(19, 27);
    printText(first, true);
    locate(20, 27);
    printText(second, true);
}

void showMessage(std::string_view text) {
    locate(25, 1);
    printText(text, false);
    gameEvents().messageLineChanged();
}

void toneIfSoundOn(int frequencyHz, int durationTicks) {
    if (gs.soundOn) playTone(frequencyHz, durationTicks);
}

}  // namespace skel
