#include "comforts/pad_keys.h"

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

// The question takes one digit. A direction steps the digit shown, as the
// wheel does: it answers with the next digit and asks again with P, which
// shows it, so the player walks to the digit wanted and A (or B, which
// leaves it as shown) takes it. Down and left shorten the delay.
Keys delayKeys(const PadView& view, PadButton button) {
    int shown = view.delayDigit;
    if (button == PadButton::A || button == PadButton::B) return {digitKey(shown)};
    int step = 0;
    if (button == PadButton::Left || button == PadButton::Down) step = -1;
    if (button == PadButton::Right || button == PadButton::Up) step = 1;
    int next = shown + step;
    if (step == 0 || next < 1 || next > 9) return {};
    return {digitKey(next), kSetDelay};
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
        return keysForPad(machine.prompt(), PadView{gs.delaySetting / kDelayUnit}, event.button);
    });
}

}  // namespace skel
