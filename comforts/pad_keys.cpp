#include "comforts/pad_keys.h"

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

Keys turnKeys(PadButton button) {
    switch (button) {
        case PadButton::A:
            return {kEnter};
        case PadButton::B:
            return {"D"};
        case PadButton::X:
            return {"H"};
        case PadButton::Y:
            return {"S"};
        case PadButton::Back:
            return {"P"};
        case PadButton::Start:
            return {"Q"};
        default:
            return arrowKeys(button);
    }
}

// The menu's choices: A plays, X reads the rules as it asks for help in a turn.
Keys menuKeys(PadButton button) {
    if (button == PadButton::A) return {"2"};
    if (button == PadButton::X) return {"1"};
    return {};
}

// The question takes one key: A or B keeps the setting it shows, a direction
// answers with the digit one step from it, down or left for a shorter delay.
Keys delayKeys(const PadView& view, PadButton button) {
    int digit = view.delayDigit;
    if (button == PadButton::Left || button == PadButton::Down) --digit;
    if (button == PadButton::Right || button == PadButton::Up) ++digit;
    if (button == PadButton::X || button == PadButton::Y || button == PadButton::Back ||
        button == PadButton::Start) {
        return {};
    }
    if (digit < 1) digit = 1;
    if (digit > 9) digit = 9;
    return {std::string(1, static_cast<char>('0' + digit))};
}

// Any button is the key a "hit any key" screen waits for; a direction is not,
// so that a stick still pushed from the last screen does not skip this one.
Keys anyKey(PadButton button) {
    if (isDirection(button)) return {};
    return {kSpace};
}

}  // namespace

std::vector<std::string> keysForPad(Prompt prompt, const PadView& view, PadButton button) {
    switch (prompt) {
        case Prompt::Menu:
            return menuKeys(button);
        case Prompt::Turn:
            return turnKeys(button);
        case Prompt::Suit:
            return button == PadButton::A ? Keys{kEnter} : arrowKeys(button);
        case Prompt::Quit:
            if (button == PadButton::A) return {"Y"};
            if (button == PadButton::B) return {"N"};
            return {};
        case Prompt::Delay:
            return delayKeys(view, button);
        case Prompt::AnotherRound:
            if (button == PadButton::Start) return {"Q"};
            return anyKey(button);
        case Prompt::Rules:
        case Prompt::Help:
        case Prompt::Continue:
            return anyKey(button);
        case Prompt::None:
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
