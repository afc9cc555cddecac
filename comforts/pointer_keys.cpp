#include "comforts/pointer_keys.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "comforts/delay_dial.h"
#include "comforts/prompt_keys.h"
#include "comforts/typed_keys.h"
#include "display/hand.h"
#include "display/table.h"
#include "engine/pause.h"
#include "engine/tally.h"
#include "pc/machine.h"
#include "screens/dialogs.h"
#include "screens/startup.h"
#include "state/game_state.h"

namespace skel {
namespace {

using namespace typed_keys;

// The text cell (row and column from 1) under a point of the screen.
struct Cell {
    int row = 0;
    int column = 0;
};
Cell cellAt(const PointerEvent& event) {
    return Cell{event.y / 8 + 1, event.x / 8 + 1};
}

TextZone zoneOf(const TextPlace& place, std::string key) {
    return TextZone{place.row, place.column, place.lastColumn(), std::move(key)};
}

// The key of the text under the point at the prompt, if a text is there.
std::optional<std::string> textKeyAt(Prompt prompt, const PointerEvent& event) {
    Cell cell = cellAt(event);
    for (const TextZone& zone : textZones(prompt)) {
        if (cell.row == zone.row && cell.column >= zone.firstColumn &&
            cell.column <= zone.lastColumn) {
            return zone.key;
        }
    }
    return std::nullopt;
}

// At the menu and the quit question only a click on one of their texts
// answers.
std::vector<std::string> clickedTextKeys(Prompt prompt, const PointerEvent& event) {
    if (event.button != PointerButton::Left) return {};
    if (auto key = textKeyAt(prompt, event)) return {*key};
    return {};
}

// "Q-QUIT" on the table and "(Q TO QUIT)" under the totals are Q.
bool onQuitWord(Prompt prompt, const PointerEvent& event) {
    return textKeyAt(prompt, event) == kQuit;
}

// The question takes one digit: a click anywhere takes the digit shown, a
// click on the 1 or the 9 of "(1-9)" that digit. The wheel steps the digit
// shown without answering (delay_dial.h), so it types nothing.
std::vector<std::string> delayKeys(const HandView& hand, const PointerEvent& event) {
    if (event.button != PointerButton::Left) return {};
    if (auto key = textKeyAt(Prompt::Delay, event)) return {*key};
    return {digitKey(hand.delayDigit)};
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
    if (event.button == PointerButton::Right) return {kDraw};
    if (event.button != PointerButton::Left) return wheelKeys(event);
    if (onQuitWord(Prompt::Turn, event)) return {kQuit};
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

// A prompt that takes any key takes a click of either button, as Space; where
// it offers Q too, as the totals do, a click on the word says Q.
std::vector<std::string> anyKeyKeys(Prompt prompt, const PointerEvent& event) {
    if (event.button == PointerButton::Left && promptOffers(prompt, kQuit) &&
        onQuitWord(prompt, event)) {
        return {kQuit};
    }
    if (event.button == PointerButton::Left || event.button == PointerButton::Right) {
        return {kSpace};
    }
    return {};
}

std::vector<std::string> suitChoiceKeys(const PointerEvent& event) {
    if (event.button == PointerButton::Left) {
        return {inSuitBox(event.x, event.y) ? kRight : kEnter};
    }
    return wheelKeys(event);
}

}  // namespace

// A menu choice takes its whole row inside the border; each answer of the quit
// question is its letter alone, so that the bracket beside Y is no answer.
std::vector<TextZone> textZones(Prompt prompt) {
    switch (prompt) {
        case Prompt::Menu: {
            std::vector<TextZone> zones;
            for (std::size_t i = 0; i < std::size(kMenuChoices); ++i) {
                zones.push_back(TextZone{kMenuChoices[i].row, kMenuBorderLeft + 1,
                                         kMenuBorderRight - 1, digitKey(static_cast<int>(i) + 1)});
            }
            return zones;
        }
        case Prompt::Turn:
            return {zoneOf(kQuitWordOnTable, kQuit)};
        case Prompt::Quit:
            return {zoneOf(kQuitYes, kYes), zoneOf(kQuitNo, kNo)};
        case Prompt::Delay:
            return {zoneOf(kDelayOne, digitKey(1)), zoneOf(kDelayNine, digitKey(9))};
        case Prompt::AnotherRound:
            return {zoneOf(kQuitWordAtTally, kQuit)};
        case Prompt::None:
        case Prompt::Rules:
        case Prompt::Help:
        case Prompt::Suit:
        case Prompt::Continue:
            break;
    }
    return {};
}

std::vector<std::string> keysForPointer(Prompt prompt, const HandView& hand,
                                        const PointerEvent& event) {
    if (event.x < 0 || event.x >= Screen::kWidth || event.y < 0 || event.y >= Screen::kHeight) {
        return {};
    }
    if (promptKeys(prompt).anyKey) return anyKeyKeys(prompt, event);
    switch (prompt) {
        case Prompt::Menu:
        case Prompt::Quit:
            return clickedTextKeys(prompt, event);
        case Prompt::Turn:
            return turnKeys(hand, event);
        case Prompt::Suit:
            return suitChoiceKeys(event);
        case Prompt::Delay:
            return delayKeys(hand, event);
        case Prompt::None:
        case Prompt::Rules:  // these take any key, as above
        case Prompt::Help:
        case Prompt::Continue:
        case Prompt::AnotherRound:
            break;
    }
    return {};
}

void installPointerKeys(Machine& machine) {
    machine.setPointerMapper([&machine](const PointerEvent& event) {
        if (int by = dialStep(machine.prompt(), event); by != 0) {
            stepDelayDial(machine, by);
            return std::vector<std::string>{};
        }
        int digit = delayDial().shown(machine.waitNumber(), gs.delaySetting / kDelayUnit);
        return keysForPointer(machine.prompt(),
                              HandView{gs.playerCount, gs.cursorX, gs.cursorY, digit}, event);
    });
}

}  // namespace skel
