#include "pointer_keys.h"

#include "game_state.h"
#include "hand.h"
#include "key_script.h"
#include "machine.h"
#include "table.h"

namespace skel {
namespace {

const std::string kEnter = "\r";
const std::string kSpace = " ";
const std::string kLeft{kLeftArrowKey};
const std::string kRight{kRightArrowKey};

// The menu's choices stand on rows 10 to 12, inside its border (columns 7 to
// 32); choice n is row 9 + n.
std::vector<std::string> menuKeys(const PointerEvent& event) {
    if (event.button != PointerButton::Left) return {};
    int row = event.y / 8 + 1;
    int column = event.x / 8 + 1;
    if (row < 10 || row > 12 || column < 7 || column > 32) return {};
    return {std::string(1, static_cast<char>('1' + row - 10))};
}

// The wheel steps through the hand, or through the suits, as the move keys.
std::vector<std::string> wheelKeys(const PointerEvent& event) {
    if (event.button == PointerButton::WheelUp) return {kLeft};
    if (event.button == PointerButton::WheelDown) return {kRight};
    return {};
}

// The cursor keys that bring the cursor from its card to the clicked one the
// shorter way round the hand (right when both ways are as long), then Enter.
std::vector<std::string> turnKeys(const HandView& hand, const PointerEvent& event) {
    if (event.button == PointerButton::Right) return {"D"};
    if (event.button != PointerButton::Left) return wheelKeys(event);
    int target = handPositionAt(event.x, event.y, hand.playerCount);
    if (target == 0) return {};
    int count = hand.playerCount;
    int from = handPositionUnderCursor(hand.cursorX, hand.cursorY);
    int forward = ((target - from) % count + count) % count;
    int backward = count - forward;
    std::vector<std::string> keys;
    if (forward <= backward) {
        keys.assign(static_cast<std::size_t>(forward), kRight);
    } else {
        keys.assign(static_cast<std::size_t>(backward), kLeft);
    }
    keys.push_back(kEnter);
    return keys;
}

std::vector<std::string> suitChoiceKeys(const PointerEvent& event) {
    if (event.button == PointerButton::Left) {
        return {inSuitBox(event.x, event.y) ? kRight : kEnter};
    }
    return wheelKeys(event);
}

}  // namespace

std::vector<std::string> keysForPointer(Prompt prompt, const HandView& hand,
                                        const PointerEvent& event) {
    if (event.x < 0 || event.x >= Screen::kWidth || event.y < 0 || event.y >= Screen::kHeight) {
        return {};
    }
    switch (prompt) {
        case Prompt::Menu:
            return menuKeys(event);
        case Prompt::Turn:
            return turnKeys(hand, event);
        case Prompt::Suit:
            return suitChoiceKeys(event);
        case Prompt::Rules:
        case Prompt::Help:
        case Prompt::Continue:
        case Prompt::AnotherRound:
            return event.button == PointerButton::Left || event.button == PointerButton::Right
                       ? std::vector<std::string>{kSpace}
                       : std::vector<std::string>{};
        case Prompt::None:
        case Prompt::Quit:
        case Prompt::Delay:
            break;
    }
    return {};
}

void installPointerKeys() {
    machine().setPointerMapper([](const PointerEvent& event) {
        return keysForPointer(machine().prompt(), HandView{gs.playerCount, gs.cursorX, gs.cursorY},
                              event);
    });
}

}  // namespace skel
