/*
 * Turns SDL key presses and typed text into commands for the window or key texts for the game. One
 * press can mean something to both windowCommandFor and keyTextForKeyDown, as F2 does, so a caller
 * has to ask for the command first and use the key text just when that is None. Printable
 * characters take another route, as text input through keyTextsForText. No state is kept between
 * calls.
 */
#include "host/sdl/sdl_keys.h"

#include "pc/keys.h"

namespace skel {
namespace {

// With Num Lock on the keypad digits arrive as text input, so only their
// navigation meaning is decided here.
std::string keypadNavigation(SDL_Scancode scancode) {
    // The keypad's 5 has no case here and gives "", like a key from elsewhere on the keyboard.
    switch (scancode) {
        case SDL_SCANCODE_KP_7:
            return std::string(keys::kHome);
        case SDL_SCANCODE_KP_8:
            return std::string(keys::kUp);
        case SDL_SCANCODE_KP_9:
            return std::string(keys::kPgUp);
        case SDL_SCANCODE_KP_4:
            return std::string(keys::kLeft);
        case SDL_SCANCODE_KP_6:
            return std::string(keys::kRight);
        case SDL_SCANCODE_KP_1:
            return std::string(keys::kEnd);
        case SDL_SCANCODE_KP_2:
            return std::string(keys::kDown);
        case SDL_SCANCODE_KP_3:
            return std::string(keys::kPgDn);
        case SDL_SCANCODE_KP_0:
            return std::string(keys::kIns);
        case SDL_SCANCODE_KP_PERIOD:
            return std::string(keys::kDel);
        default:
            return "";
    }
}

}  // namespace

WindowCommand windowCommandFor(SDL_Scancode scancode, Uint16 modifiers) {
    bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    // Alt+Enter has to be caught here, since keyTextForKeyDown ignores Alt and would give a plain
    // Enter. KMOD_ALT holds both Alt bits, so either Alt key will do.
    if (scancode == SDL_SCANCODE_F11 || (enter && (modifiers & KMOD_ALT) != 0)) {
        return WindowCommand::ToggleFullScreen;
    }
    if (scancode == SDL_SCANCODE_F12) return WindowCommand::Screenshot;
    if (scancode == SDL_SCANCODE_F2) return WindowCommand::Describe;
    if (scancode == SDL_SCANCODE_F3) return WindowCommand::AskLastLine;
    if (scancode == SDL_SCANCODE_F4) return WindowCommand::AskTopCard;
    if (scancode == SDL_SCANCODE_F8) return WindowCommand::AskComputerMove;
    if (scancode == SDL_SCANCODE_F10) return WindowCommand::AskScore;
    if (scancode == SDL_SCANCODE_F9) return WindowCommand::Settings;
    if (scancode == SDL_SCANCODE_F7) return WindowCommand::Statistics;
    if (scancode == SDL_SCANCODE_LCTRL || scancode == SDL_SCANCODE_RCTRL) {
        return WindowCommand::Silence;
    }
    return WindowCommand::None;
}

std::string keyTextForKeyDown(SDL_Scancode scancode, Uint16 modifiers) {
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        // SDL numbers F1 to F10 consecutively, so the difference is the index: F3 gives 2, the
        // third entry.
        return std::string(keys::kFunctionKeys.at(scancode - SDL_SCANCODE_F1));
    }
    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return std::string(keys::kEnter);
        case SDL_SCANCODE_ESCAPE:
            return std::string(keys::kEsc);
        case SDL_SCANCODE_BACKSPACE:
            return std::string(keys::kBackspace);
        case SDL_SCANCODE_TAB:
            return std::string(keys::kTab);
        case SDL_SCANCODE_HOME:
            return std::string(keys::kHome);
        case SDL_SCANCODE_UP:
            return std::string(keys::kUp);
        case SDL_SCANCODE_PAGEUP:
            return std::string(keys::kPgUp);
        case SDL_SCANCODE_LEFT:
            return std::string(keys::kLeft);
        case SDL_SCANCODE_RIGHT:
            return std::string(keys::kRight);
        case SDL_SCANCODE_END:
            return std::string(keys::kEnd);
        case SDL_SCANCODE_DOWN:
            return std::string(keys::kDown);
        case SDL_SCANCODE_PAGEDOWN:
            return std::string(keys::kPgDn);
        case SDL_SCANCODE_INSERT:
            return std::string(keys::kIns);
        case SDL_SCANCODE_DELETE:
            return std::string(keys::kDel);
        default:
            break;
    }
    // Tested after the switch, so the keypad's Enter works whatever Num Lock says. With Num Lock
    // off keypad 8 gives kUp; with it on, "".
    if ((modifiers & KMOD_NUM) == 0) return keypadNavigation(scancode);
    return "";
}

std::vector<std::string> keyTextsForText(std::string_view utf8) {
    std::vector<std::string> keys;
    for (char c : utf8) {
        // Bytes of a multi-byte UTF-8 character are 0x80 and up: negative where char is signed,
        // above '~' where it is not, so they fail either way.
        if (c >= ' ' && c <= '~') keys.emplace_back(1, c);
    }
    return keys;
}

}  // namespace skel
