#include "comforts/pad_keys.h"

#include "comforts/delay_dial.h"
#include "comforts/prompt_keys.h"
#include "comforts/typed_keys.h"
#include "engine/pause.h"
#include "pc/machine.h"
#include "state/game_state.h"

namespace skel {
namespace {

using namespace typed_keys;

using Keys = std::vector<std::string>;

Keys arrowKeys(PadButton button) {
    if (button == PadButton::Left) return {kLeft};
    if (button == PadButton::Right) return {kRight};
    return {};
}

// A confirms and B goes back, as in the card games of today's pads: in a
// turn A lays, B opens the help (it never draws, so that a player backing
// out of something loses no turn) and X draws.
Keys turnKeys(PadButton button) {
    switch (button) {
        case PadButton::A:
            return {kEnter};
        case PadButton::B:
            return {kHelp};
        case PadButton::X:
            return {kDraw};
        case PadButton::Y:
            return {kSound};
        case PadButton::Back:
            return {kSetDelay};
        case PadButton::Start:
            return {kQuit};
        default:
            return arrowKeys(button);
    }
}

// The menu's choices: A plays, B reads the rules as it opens the help in a
// turn.
Keys menuKeys(PadButton button) {
    if (button == PadButton::A) return {digitKey(2)};
    if (button == PadButton::B) return {digitKey(1)};
    return {};
}

// The question takes one digit: A takes the digit shown, and so does B,
// which leaves it as shown. The directions step the digit shown without
// answering (delay_dial.h), so they type nothing.
Keys delayKeys(const PadView& view, PadButton button) {
    if (button == PadButton::A || button == PadButton::B) return {digitKey(view.delayDigit)};
    return {};
}

// Any button is the key a "hit any key" screen waits for; a direction is not,
// so that a stick still pushed from the last screen does not skip this one.
// Where the prompt offers Q too, as the totals do, Start is Q.
Keys anyKey(Prompt prompt, PadButton button) {
    if (button == PadButton::Start && promptOffers(prompt, kQuit)) return {kQuit};
    if (isDirection(button)) return {};
    return {kSpace};
}

}  // namespace

std::vector<std::string> keysForPad(Prompt prompt, const PadView& view, PadButton button) {
    if (promptKeys(prompt).anyKey) return anyKey(prompt, button);
    switch (prompt) {
        case Prompt::Menu:
            return menuKeys(button);
        case Prompt::Turn:
            return turnKeys(button);
        case Prompt::Suit:
            return button == PadButton::A ? Keys{kEnter} : arrowKeys(button);
        case Prompt::Quit:
            if (button == PadButton::A) return {kYes};
            if (button == PadButton::B) return {kNo};
            return {};
        case Prompt::Delay:
            return delayKeys(view, button);
        case Prompt::None:
        case Prompt::Rules:  // these take any key, as above
        case Prompt::Help:
        case Prompt::Continue:
        case Prompt::AnotherRound:
            break;
    }
    return {};
}

void installPadKeys(Machine& machine) {
    machine.setPadMapper([&machine](const PadEvent& event) {
        if (int by = dialStep(machine.prompt(), event.button); by != 0) {
            stepDelayDial(machine, by);
            return Keys{};
        }
        int digit = delayDial().shown(machine.waitNumber(), gs.delaySetting / kDelayUnit);
        return keysForPad(machine.prompt(), PadView{digit}, event.button);
    });
}

}  // namespace skel
