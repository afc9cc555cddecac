#include "host/web/web_keys.h"

#include <utility>

#include "pc/keys.h"

namespace skel {
namespace {

// The browser's key names of the keys that are no printable character; "Esc",
// "Up" and the like are the names older browsers give.
constexpr std::pair<std::string_view, std::string_view> kBrowserKeys[] = {
    {"Enter", keys::kEnter},         {"Escape", keys::kEsc},    {"Esc", keys::kEsc},
    {"Backspace", keys::kBackspace}, {"Tab", keys::kTab},       {"Home", keys::kHome},
    {"ArrowUp", keys::kUp},          {"Up", keys::kUp},         {"PageUp", keys::kPgUp},
    {"ArrowLeft", keys::kLeft},      {"Left", keys::kLeft},     {"ArrowRight", keys::kRight},
    {"Right", keys::kRight},         {"End", keys::kEnd},       {"ArrowDown", keys::kDown},
    {"Down", keys::kDown},           {"PageDown", keys::kPgDn}, {"Insert", keys::kIns},
    {"Delete", keys::kDel},          {"Del", keys::kDel},
};

// F1 to F10 by number, 0 for none; the PC keyboard the game knows has no F11
// or F12 codes.
int functionKeyNumber(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int number = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    if (key[1] == '0' || number < 1 || number > static_cast<int>(keys::kFunctionKeys.size())) {
        return 0;
    }
    return number;
}

}  // namespace

std::string webKeyText(std::string_view key, bool shortcut) {
    if (shortcut) return "";
    if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') return std::string(key);
    for (const auto& [name, text] : kBrowserKeys) {
        if (name == key) return std::string(text);
    }
    if (int number = functionKeyNumber(key); number != 0) {
        return std::string(keys::kFunctionKeys.at(static_cast<std::size_t>(number - 1)));
    }
    return "";
}

}  // namespace skel
