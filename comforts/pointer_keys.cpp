#include "comforts/pointer_keys.h"

#include "comforts/typed_keys.h"
#include "display/hand.h"
#include "display/table.h"
#include "engine/pause.h"
#include "pc/machine.h"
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
bool inCells(Cell cell, int row, int firstColumn, int lastColumn) {
    return cell.row == row && cell.column >= firstColumn && cell.column <= lastColumn;
}

// Where the screens put the words a click can stand for. The quit question
// is "Do you really want to quit (Y/N)? " from row 25, column 4, so its Y
// and N stand in columns 32 and 34; each answer takes its bracket too, which
// leaves only the slash between them meaning nothing. The delay question is
// "Set delay (1-9):" from column 10, its 1 and 9 in columns 21 and 23.
constexpr int kMessageRow = 25;
constexpr int kQuitYesFirst = 31;
constexpr int kQuitYesLast = 32;
constexpr int kQuitNoFirst = 34;
constexpr int kQuitNoLast = 35;
constexpr int kDelayOneColumn = 21;
constexpr int kDelayNineColumn = 23;

// The menu's choices stand on rows 10 to 12, inside its border (columns 7 to
// 32); choice n is row 9 + n.
std::vector<std::string> menuKeys(const PointerEvent& event) {
    if (event.button != PointerButton::Left) return {};
    Cell cell = cellAt(event);
    if (cell.row < 10 || cell.row > 12 || cell.column < 7 || cell.column > 32) return {};
    return {std::string(1, static_cast<char>('1' + cell.row - 10))};
}

// "Q-QUIT" on the table (row 17, columns 27 to 32) and "(Q TO QUIT)" under
// the totals (row 19, columns 14 to 24) are Q.
bool onQuitWord(Prompt prompt, const PointerEvent& event) {
    Cell cell = cellAt(event);
    if (prompt == Prompt::Turn) return inCells(cell, 17, 27, 32);
    return inCells(cell, 19, 14, 24);
}

std::vector<std::string> quitQuestionKeys(const PointerEvent& event) {
    if (event.button != PointerButton::Left) return {};
    Cell cell = cellAt(event);
    if (inCells(cell, kMessageRow, kQuitYesFirst, kQuitYesLast)) return {"Y"};
    if (inCells(cell, kMessageRow, kQuitNoFirst, kQuitNoLast)) return {"N"};
    return {};
}

// The question takes one digit, so a wheel step answers with the next digit
// and asks again with P, which shows the new digit: the wheel steps the shown
// digit and a click anywhere takes it, or the 1 or the 9 of "(1-9)".
std::vector<std::string> delayKeys(const HandView& hand, const PointerEvent& event) {
    int shown = hand.delayDigit;
    auto digit = [](int value) { return std::string(1, static_cast<char>('0' + value)); };
    switch (event.button) {
        case PointerButton::Left: {
            Cell cell = cellAt(event);
            if (inCells(cell, kMessageRow, kDelayOneColumn, kDelayOneColumn)) return {"1"};
            if (inCells(cell, kMessageRow, kDelayNineColumn, kDelayNineColumn)) return {"9"};
            return {digit(shown)};
        }
        case PointerButton::WheelUp:
            if (shown >= 9) return {};
            return {digit(shown + 1), "P"};
        case PointerButton::WheelDown:
            if (shown <= 1) return {};
            return {digit(shown - 1), "P"};
        case PointerButton::Right:
            break;
    }
    return {};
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
    if (onQuitWord(Prompt::Turn, event)) return {"Q"};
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
        case Prompt::Quit:
            return quitQuestionKeys(event);
        case Prompt::Delay:
            return delayKeys(hand, event);
        case Prompt::AnotherRound:
            if (event.button == PointerButton::Left && onQuitWord(prompt, event)) return {"Q"};
            [[fallthrough]];
        case Prompt::Rules:
        case Prompt::Help:
        case Prompt::Continue:
            return event.button == PointerButton::Left || event.button == PointerButton::Right
                       ? std::vector<std::string>{kSpace}
                       : std::vector<std::string>{};
        case Prompt::None:
            break;
    }
    return {};
}

void installPointerKeys(Machine& machine) {
    machine.setPointerMapper([&machine](const PointerEvent& event) {
        return keysForPointer(
            machine.prompt(),
            HandView{gs.playerCount, gs.cursorX, gs.cursorY, gs.delaySetting / kDelayUnit}, event);
    });
}

}  // namespace skel
