#include "host/web/web_keys.h"

#include <utility>

namespace skel {
namespace {

std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

// "Esc", "Up" and the like are the names older browsers give.
constexpr std::pair<std::string_view, int> kExtendedKeys[] = {
    {"Home", 71}, {"ArrowUp", 72},    {"Up", 72},     {"PageUp", 73}, {"ArrowLeft", 75},
    {"Left", 75}, {"ArrowRight", 77}, {"Right", 77},  {"End", 79},    {"ArrowDown", 80},
    {"Down", 80}, {"PageDown", 81},   {"Insert", 82}, {"Delete", 83}, {"Del", 83},
};

constexpr std::pair<std::string_view, char> kControlKeys[] = {
    {"Enter", '\r'}, {"Escape", '\x1b'}, {"Esc", '\x1b'}, {"Backspace", '\b'}, {"Tab", '\t'},
};

// F1 to F10; the PC keyboard the game knows has no F11 or F12 codes.
int functionKeyScanCode(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int number = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    if (key[1] == '0' || number < 1 || number > 10) return 0;
    return 58 + number;
}

}  // namespace

std::string webKeyText(std::string_view key, bool shortcut) {
    if (shortcut) return "";
    if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') return std::string(key);
    for (const auto& [name, code] : kControlKeys) {
        if (name == key) return std::string(1, code);
    }
    for (const auto& [name, scanCode] : kExtendedKeys) {
        if (name == key) return extended(scanCode);
    }
    if (int scanCode = functionKeyScanCode(key); scanCode != 0) return extended(scanCode);
    return "";
}

}  // namespace skel
