#include "screens/dialogs.h"

#include <string>

#include "engine/game_events.h"
#include "engine/message_line.h"
#include "engine/pause.h"
#include "pc/services.h"
#include "state/game_state.h"

namespace skel {
namespace {

void blankMessageLine(int width) {
    showMessage(std::string(static_cast<std::size_t>(width), ' '));
}

bool isAnswer(const std::string& key) {
    return key == "Y" || key == "y" || key == "N" || key == "n";
}

}  // namespace

int numericValue(const std::string& key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
    return 0;
}

// Keys already waiting are not thrown away here: the first of them answers.
void setDelay() {
    blankMessageLine(25);
    printAt(kDelayQuestion, false);
    printNumber(gs.delaySetting / kDelayUnit, false);
    gameEvents().delayAsked();
    int digit = numericValue(waitKey(Prompt::Delay));
    if (digit > 0) gs.delaySetting = kDelayUnit * digit;
    gameEvents().delayAnswered();
    blankMessageLine(30);
}

void toggleSound() {
    gs.soundOn = !gs.soundOn;
    blankMessageLine(25);
    showMessage(gs.soundOn ? "Sound On" : "Sound Off");
}

// Keys typed before the question are thrown away, so only a key pressed
// while it shows can quit the game.
void confirmQuit() {
    blankMessageLine(25);
    discardPendingKeys();
    printAt(kQuitQuestion, false);
    gameEvents().quitAsked();
    do {
        gs.lastKey = waitKey(Prompt::Quit);
    } while (!isAnswer(gs.lastKey));
    if (gs.lastKey == "Y" || gs.lastKey == "y") gs.lastKey = "Q";
    gameEvents().quitAnswered();
    blankMessageLine(38);
}

}  // namespace skel
