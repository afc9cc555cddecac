/*
 * Lets the wheel and the pad change the digit shown at the delay question before the game is told
 * anything. An event becomes a step of one through dialStep, stepDelayDial applies it to the one
 * shared dial, and the installed key mapper later turns Enter into the digit reached. The dial
 * remembers the number of the wait it was stepped in, so no one has to clear it between questions:
 * at another wait its digit is ignored.
 */
#include "comforts/delay_dial.h"

#include <algorithm>

#include "comforts/typed_keys.h"
#include "engine/pause.h"
#include "pc/machine.h"
#include "screens/dialogs.h"
#include "state/game_state.h"

namespace skel {
namespace {

using namespace typed_keys;

int gameDigit() {
    return gs.delaySetting / kDelayUnit;
}

}  // namespace

int DelayDial::shown(std::uint64_t wait, int gameDigit) const {
    return stepped(wait).value_or(gameDigit);
}

std::optional<int> DelayDial::stepped(std::uint64_t wait) const {
    // An unstepped dial has an empty wait_, which equals no wait number, so it too gives nothing.
    if (wait_ != wait) return std::nullopt;
    return digit_;
}

bool DelayDial::step(std::uint64_t wait, int gameDigit, int by) {
    int from = shown(wait, gameDigit);
    // At 9 a step up clamps back to 9 and returns before wait_ is set, so Enter stays Enter. From
    // 5, up and then down shows 5 again, but the dial now counts as stepped and Enter becomes the
    // key 5.
    int to = std::clamp(from + by, 1, 9);
    if (to == from) return false;
    wait_ = wait;
    digit_ = to;
    return true;
}

int dialStep(Prompt prompt, const PointerEvent& event) {
    if (prompt != Prompt::Delay) return 0;
    if (event.button == PointerButton::WheelUp) return 1;
    if (event.button == PointerButton::WheelDown) return -1;
    return 0;
}

// Down and left shorten the delay.
int dialStep(Prompt prompt, PadButton button) {
    if (prompt != Prompt::Delay) return 0;
    if (button == PadButton::Up || button == PadButton::Right) return 1;
    if (button == PadButton::Down || button == PadButton::Left) return -1;
    return 0;
}

std::vector<std::string> keysForTyped(Prompt prompt, const std::optional<int>& stepped,
                                      const std::string& key) {
    if (prompt == Prompt::Delay && stepped && key == kEnter) return {digitKey(*stepped)};
    return {key};
}

DelayDial& delayDial() {
    static DelayDial dial;
    return dial;
}

std::optional<ShownChoice> shownDelayDigit() {
    if (!hasMachine() || machine().prompt() != Prompt::Delay) return std::nullopt;
    std::optional<int> stepped = delayDial().stepped(machine().waitNumber());
    if (!stepped) return std::nullopt;
    constexpr int kCell = 8;
    // Text columns and rows count from 1 and pixels from 0, hence the minus one: column 3 starts
    // at pixel 16.
    return ShownChoice{digitKey(*stepped),
                       ScreenArea{(kDelayDigitColumn - 1) * kCell, (kDelayQuestion.row - 1) * kCell,
                                  kCell, kCell}};
}

void installDelayDial(Machine& machine) {
    delayDial() = DelayDial{};
    // The prompt and the wait are looked up as each key arrives, not at installation. The machine
    // is held by reference, so it must outlive the mapper.
    machine.setKeyMapper([&machine](const std::string& key) {
        return keysForTyped(machine.prompt(), delayDial().stepped(machine.waitNumber()), key);
    });
}

// Said as the cursor's moves are: a newer step cuts an older one short.
bool stepDelayDial(Machine& machine, int by) {
    if (!delayDial().step(machine.waitNumber(), gameDigit(), by)) return false;
    machine.backend().keyTaken();
    int shown = delayDial().shown(machine.waitNumber(), gameDigit());
    machine.backend().narrate("Now " + std::to_string(shown) + ".", true);
    return true;
}

}  // namespace skel
