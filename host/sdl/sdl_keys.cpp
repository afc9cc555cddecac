#include "host/sdl/sdl_keys.h"

namespace skel {
namespace {

std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

// With Num Lock on the keypad digits arrive as text input, so only their
// navigation meaning is decided here.
std::string keypadNavigation(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_7:
            return extended(71);
        case SDL_SCANCODE_KP_8:
            return extended(72);
        case SDL_SCANCODE_KP_9:
            return extended(73);
        case SDL_SCANCODE_KP_4:
            return extended(75);
        case SDL_SCANCODE_KP_6:
            return extended(77);
        case SDL_SCANCODE_KP_1:
            return extended(79);
        case SDL_SCANCODE_KP_2:
            return extended(80);
        case SDL_SCANCODE_KP_3:
            return extended(81);
        case SDL_SCANCODE_KP_0:
            return extended(82);
        case SDL_SCANCODE_KP_PERIOD:
            return extended(83);
        default:
            return "";
    }
}

}  // namespace

WindowCommand windowCommandFor(SDL_Scancode scancode, Uint16 modifiers) {
    bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if (scancode == SDL_SCANCODE_F11 || (enter && (modifiers & KMOD_ALT) != 0)) {
        return WindowCommand::ToggleFullScreen;
    }
    if (scancode == SDL_SCANCODE_F12) return WindowCommand::Screenshot;
    if (scancode == SDL_SCANCODE_F2) return WindowCommand::Describe;
    if (scancode == SDL_SCANCODE_LCTRL || scancode == SDL_SCANCODE_RCTRL) {
        return WindowCommand::Silence;
    }
    return WindowCommand::None;
}

std::string keyTextForKeyDown(SDL_Scancode scancode, Uint16 modifiers) {
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return extended(59 + (scancode - SDL_SCANCODE_F1));
    }
    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return "\r";
        case SDL_SCANCODE_ESCAPE:
            return "\x1b";
        case SDL_SCANCODE_BACKSPACE:
            return "\b";
        case SDL_SCANCODE_TAB:
            return "\t";
        case SDL_SCANCODE_HOME:
            return extended(71);
        case SDL_SCANCODE_UP:
            return extended(72);
        case SDL_SCANCODE_PAGEUP:
            return extended(73);
        case SDL_SCANCODE_LEFT:
            return extended(75);
        case SDL_SCANCODE_RIGHT:
            return extended(77);
        case SDL_SCANCODE_END:
            return extended(79);
        case SDL_SCANCODE_DOWN:
            return extended(80);
        case SDL_SCANCODE_PAGEDOWN:
            return extended(81);
        case SDL_SCANCODE_INSERT:
            return extended(82);
        case SDL_SCANCODE_DELETE:
            return extended(83);
        default:
            break;
    }
    if ((modifiers & KMOD_NUM) == 0) return keypadNavigation(scancode);
    return "";
}

std::vector<std::string> keyTextsForText(std::string_view utf8) {
    std::vector<std::string> keys;
    for (char c : utf8) {
        if (c >= ' ' && c <= '~') keys.emplace_back(1, c);
    }
    return keys;
}

}  // namespace skel
