/*
 * Checks how a browser's key name, with a flag for a held shortcut key, becomes the text a PC key
 * would type. A printable ASCII character stands for itself, a key such as an arrow becomes a zero
 * byte and a scan code, and a key with no PC text gives an empty string. A table covers the named
 * keys and the refusals, and a sweep covers the printable characters.
 */
#include "host/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace skel {
namespace {

// Two bytes, zero first. The braces build the string from single characters; a plain C string
// would end at the zero. ext(75) is a zero byte followed by 'K', so it differs from the letter K
// typed alone.
std::string ext(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

TEST(WebKeys, BrowserKeyNamesGiveThePcKeyTexts) {
    struct Case {
        const char* name;
        const char* key;
        bool shortcut;
        std::string want;
    };
    // F1 to F10 run from 59 to 68, that is 58 plus the number. With the shortcut flag set, "r" and
    // "ArrowLeft" give nothing, though both type something without it.
    for (const Case& c : std::vector<Case>{
             {"small letter", "d", false, "d"},
             {"Shift gives the capital", "D", false, "D"},
             {"digit row or keypad with Num Lock", "4", false, "4"},
             {"space", " ", false, " "},
             {"plus", "+", false, "+"},
             {"tilde, the last printable", "~", false, "~"},
             {"Enter, keypad Enter too", "Enter", false, "\r"},
             {"Escape", "Escape", false, "\x1b"},
             {"older Escape name", "Esc", false, "\x1b"},
             {"Backspace", "Backspace", false, "\b"},
             {"Tab", "Tab", false, "\t"},
             {"left arrow, keypad 4 without Num Lock", "ArrowLeft", false, ext(75)},
             {"right arrow", "ArrowRight", false, ext(77)},
             {"up arrow", "ArrowUp", false, ext(72)},
             {"down arrow", "ArrowDown", false, ext(80)},
             {"older arrow name", "Left", false, ext(75)},
             {"Home", "Home", false, ext(71)},
             {"End", "End", false, ext(79)},
             {"PageUp", "PageUp", false, ext(73)},
             {"PageDown", "PageDown", false, ext(81)},
             {"Insert", "Insert", false, ext(82)},
             {"Delete, keypad point without Num Lock", "Delete", false, ext(83)},
             {"F1", "F1", false, ext(59)},
             {"F9", "F9", false, ext(67)},
             {"F10", "F10", false, ext(68)},
             {"F11 has no PC code here", "F11", false, ""},
             {"F12 has no PC code here", "F12", false, ""},
             {"F0 is no key", "F0", false, ""},
             {"F01 is no key", "F01", false, ""},
             {"a lone F is the letter", "F", false, "F"},
             {"keypad 5 without Num Lock", "Clear", false, ""},
             {"Shift alone", "Shift", false, ""},
             {"dead key", "Dead", false, ""},
             {"not ASCII", "\xC3\xA9", false, ""},
             {"unidentified", "Unidentified", false, ""},
             {"Ctrl+R stays the browser's", "r", true, ""},
             {"Ctrl+Left stays the browser's", "ArrowLeft", true, ""},
             {"Alt+F4 stays the browser's", "F4", true, ""},
         }) {
        EXPECT_EQ(webKeyText(c.key, c.shortcut), c.want) << c.name;
    }
}

TEST(WebKeys, EveryPrintableAsciiCharacterIsItsOwnKey) {
    // Runs from 32 to 126, 95 characters; c stops at 127, which still fits a signed char.
    for (char c = ' '; c <= '~'; ++c) {
        EXPECT_EQ(webKeyText(std::string(1, c), false), std::string(1, c)) << int{c};
    }
    // The neighbours just outside the range, 127 and 31, are refused, so both ends are held
    // exactly.
    EXPECT_EQ(webKeyText(std::string(1, '\x7f'), false), "");
    EXPECT_EQ(webKeyText(std::string(1, '\x1f'), false), "");
    EXPECT_EQ(webKeyText("", false), "");
}

}  // namespace
}  // namespace skel
