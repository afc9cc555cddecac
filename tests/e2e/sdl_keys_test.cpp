#include "host/sdl/sdl_keys.h"

#include <gtest/gtest.h>

namespace skel {
namespace {

std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    Uint16 modifiers;
    std::string want;
};

TEST(SdlKeys, KeysWithoutACharacterGiveThePcKeyText) {
    const KeyCase cases[] = {
        {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, "\r"},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, "\r"},
        {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, "\x1b"},
        {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, "\b"},
        {"Tab", SDL_SCANCODE_TAB, KMOD_NONE, "\t"},
        {"Up", SDL_SCANCODE_UP, KMOD_NONE, extended(72)},
        {"Left", SDL_SCANCODE_LEFT, KMOD_NONE, extended(75)},
        {"Right", SDL_SCANCODE_RIGHT, KMOD_NONE, extended(77)},
        {"Down", SDL_SCANCODE_DOWN, KMOD_NONE, extended(80)},
        {"Home", SDL_SCANCODE_HOME, KMOD_NONE, extended(71)},
        {"End", SDL_SCANCODE_END, KMOD_NONE, extended(79)},
        {"PgUp", SDL_SCANCODE_PAGEUP, KMOD_NONE, extended(73)},
        {"PgDn", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, extended(81)},
        {"Ins", SDL_SCANCODE_INSERT, KMOD_NONE, extended(82)},
        {"Del", SDL_SCANCODE_DELETE, KMOD_NONE, extended(83)},
        {"F1", SDL_SCANCODE_F1, KMOD_NONE, extended(59)},
        {"F5", SDL_SCANCODE_F5, KMOD_NONE, extended(63)},
        {"F10", SDL_SCANCODE_F10, KMOD_NONE, extended(68)},
        {"arrow with Num Lock on", SDL_SCANCODE_LEFT, KMOD_NUM, extended(75)},
        {"arrow with Shift", SDL_SCANCODE_RIGHT, KMOD_LSHIFT, extended(77)},
        {"keypad 4, Num Lock off", SDL_SCANCODE_KP_4, KMOD_NONE, extended(75)},
        {"keypad 6, Num Lock off", SDL_SCANCODE_KP_6, KMOD_NONE, extended(77)},
        {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, KMOD_NONE, extended(72)},
        {"keypad 2, Num Lock off", SDL_SCANCODE_KP_2, KMOD_NONE, extended(80)},
        {"keypad 7, Num Lock off", SDL_SCANCODE_KP_7, KMOD_NONE, extended(71)},
        {"keypad 1, Num Lock off", SDL_SCANCODE_KP_1, KMOD_NONE, extended(79)},
        {"keypad 9, Num Lock off", SDL_SCANCODE_KP_9, KMOD_NONE, extended(73)},
        {"keypad 3, Num Lock off", SDL_SCANCODE_KP_3, KMOD_NONE, extended(81)},
        {"keypad 0, Num Lock off", SDL_SCANCODE_KP_0, KMOD_NONE, extended(82)},
        {"keypad point, Num Lock off", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, extended(83)},
        // With Num Lock on these come as text input; a key text here as well
        // would type every digit twice.
        {"keypad 4, Num Lock on", SDL_SCANCODE_KP_4, KMOD_NUM, ""},
        {"keypad 6, Num Lock on", SDL_SCANCODE_KP_6, KMOD_NUM, ""},
        {"keypad 0, Num Lock on", SDL_SCANCODE_KP_0, KMOD_NUM, ""},
        {"letter", SDL_SCANCODE_D, KMOD_NONE, ""},
        {"digit", SDL_SCANCODE_4, KMOD_NONE, ""},
        {"space", SDL_SCANCODE_SPACE, KMOD_NONE, ""},
        {"F11", SDL_SCANCODE_F11, KMOD_NONE, ""},
        {"Shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, ""},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(keyTextForKeyDown(c.scancode, c.modifiers), c.want) << c.name;
    }
}

struct CommandCase {
    const char* name;
    SDL_Scancode scancode;
    Uint16 modifiers;
    WindowCommand want;
};

TEST(SdlKeys, WindowKeepsItsOwnKeys) {
    const CommandCase cases[] = {
        {"F11", SDL_SCANCODE_F11, KMOD_NONE, WindowCommand::ToggleFullScreen},
        {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, WindowCommand::ToggleFullScreen},
        {"AltGr+Enter", SDL_SCANCODE_RETURN, KMOD_RALT, WindowCommand::ToggleFullScreen},
        {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_LALT | KMOD_NUM,
         WindowCommand::ToggleFullScreen},
        {"F12", SDL_SCANCODE_F12, KMOD_NONE, WindowCommand::Screenshot},
        {"F2", SDL_SCANCODE_F2, KMOD_NONE, WindowCommand::Describe},
        {"Shift+F2", SDL_SCANCODE_F2, KMOD_LSHIFT, WindowCommand::Describe},
        {"F9", SDL_SCANCODE_F9, KMOD_NONE, WindowCommand::Settings},
        {"F3", SDL_SCANCODE_F3, KMOD_NONE, WindowCommand::AskLastLine},
        {"F4", SDL_SCANCODE_F4, KMOD_NONE, WindowCommand::AskTopCard},
        {"F8", SDL_SCANCODE_F8, KMOD_NONE, WindowCommand::AskComputerMove},
        {"Shift+F10", SDL_SCANCODE_F10, KMOD_LSHIFT, WindowCommand::AskScore},
        {"F5", SDL_SCANCODE_F5, KMOD_NONE, WindowCommand::None},
        {"left Ctrl", SDL_SCANCODE_LCTRL, KMOD_LCTRL, WindowCommand::Silence},
        {"right Ctrl", SDL_SCANCODE_RCTRL, KMOD_RCTRL, WindowCommand::Silence},
        {"F1", SDL_SCANCODE_F1, KMOD_NONE, WindowCommand::None},
        {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, WindowCommand::None},
        {"Shift+Enter", SDL_SCANCODE_RETURN, KMOD_LSHIFT, WindowCommand::None},
        {"Alt+D", SDL_SCANCODE_D, KMOD_LALT, WindowCommand::None},
        {"F6", SDL_SCANCODE_F6, KMOD_NONE, WindowCommand::None},
    };
    for (const CommandCase& c : cases) {
        EXPECT_EQ(windowCommandFor(c.scancode, c.modifiers), c.want) << c.name;
    }
}

struct TextCase {
    const char* name;
    std::string text;
    std::vector<std::string> want;
};

TEST(SdlKeys, TypedTextGivesOneKeyPerPrintableCharacter) {
    const TextCase cases[] = {
        {"lower case", "d", {"d"}},
        {"upper case", "D", {"D"}},
        {"space", " ", {" "}},
        {"plus", "+", {"+"}},
        {"tilde, the last printable", "~", {"~"}},
        {"several at once, in order", "a1Z", {"a", "1", "Z"}},
        {"an accented letter has no PC code here", "\xC3\xA9", {}},
        {"accented letter between plain ones", "a\xC3\xA9z", {"a", "z"}},
        {"control character", "\x7F", {}},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(keyTextsForText(c.text), c.want) << c.name;
    }
}

}  // namespace
}  // namespace skel
