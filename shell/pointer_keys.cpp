#include "pointer_keys.h"

#include <algorithm>
#include <cctype>

#include "game_state.h"
#include "hand.h"
#include "machine.h"
#include "table.h"

namespace skel {
namespace {

const std::string kEnter = "\r";
const std::string kSpace = " ";
const std::string kLeft{'\0', static_cast<char>(75)};
const std::string kRight{'\0', static_cast<char>(77)};

// Columns first..last (1-based) of a line of the screen text, whose cells
// are UTF-8 characters of one to three bytes.
std::string columns(const std::string& line, int first, int last) {
    std::string text;
    int column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        bool startsCell = (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        if (startsCell) ++column;
        if (column > last) break;
        if (column >= first) text += line[i];
    }
    return text;
}

bool containsNoCase(std::string text, const std::string& lowerNeedle) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find(lowerNeedle) != std::string::npos;
}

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

// The questions on the message line come first: they stand over the table of
// a turn. The status panel then tells a turn from the suit choice after an
// eight ("CHANGE" over "SUIT"; the computer's own change reads the other way).
WaitingScreen waitingScreenOf(const std::vector<std::string>& screenText, ScreenMode mode) {
    if (screenText.size() < Screen::kRows) return WaitingScreen::Nothing;
    const std::string& messageLine = screenText[24];
    if (messageLine.find("Do you really want to quit (Y/N)?") != std::string::npos ||
        messageLine.find("Set delay (1-9):") != std::string::npos) {
        return WaitingScreen::Nothing;
    }
    for (const std::string& line : screenText) {
        if (containsNoCase(line, "hit any key")) return WaitingScreen::AnyKey;
    }
    if (mode == ScreenMode::Text) {
        return screenText[14].find("Your Choice?") != std::string::npos ? WaitingScreen::Menu
                                                                        : WaitingScreen::Nothing;
    }
    std::string status = columns(screenText[18], 27, 34) + columns(screenText[19], 27, 35);
    if (status == "CHANGE  SUIT     ") return WaitingScreen::SuitChoice;
    if (status == "YOUR    PLAY     ") return WaitingScreen::Turn;
    return WaitingScreen::Nothing;
}

std::vector<std::string> keysForPointer(WaitingScreen screen, const HandView& hand,
                                        const PointerEvent& event) {
    if (event.x < 0 || event.x >= Screen::kWidth || event.y < 0 || event.y >= Screen::kHeight) {
        return {};
    }
    switch (screen) {
        case WaitingScreen::Menu:
            return menuKeys(event);
        case WaitingScreen::Turn:
            return turnKeys(hand, event);
        case WaitingScreen::SuitChoice:
            return suitChoiceKeys(event);
        case WaitingScreen::AnyKey:
            return event.button == PointerButton::Left || event.button == PointerButton::Right
                       ? std::vector<std::string>{kSpace}
                       : std::vector<std::string>{};
        case WaitingScreen::Nothing:
            break;
    }
    return {};
}

void installPointerKeys() {
    machine().setPointerMapper([](const PointerEvent& event) {
        const Screen& screen = machine().screen();
        WaitingScreen waiting = waitingScreenOf(screen.asText(), screen.mode());
        return keysForPointer(waiting, HandView{gs.playerCount, gs.cursorX, gs.cursorY}, event);
    });
}

}  // namespace skel
