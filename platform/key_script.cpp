#include "key_script.h"

#include <array>
#include <cctype>
#include <string_view>

#include "own_function.h"

namespace skel {
namespace {

struct NamedKey {
    std::string_view name;
    char character;  // 0 for an extended key
    int scanCode;    // for extended keys
};

constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"Enter", 13, 0}, {"Esc", 27, 0}, {"Space", 32, 0}, {"Tab", 9, 0},    {"Backspace", 8, 0},
    {"Plus", '+', 0}, {"Up", 0, 72},  {"Left", 0, 75},  {"Right", 0, 77}, {"Down", 0, 80},
    {"Home", 0, 71},  {"End", 0, 79}, {"PgUp", 0, 73},  {"PgDn", 0, 81},  {"Ins", 0, 82},
    {"Del", 0, 83},   {"F1", 0, 59},  {"F2", 0, 60},    {"F3", 0, 61},    {"F4", 0, 62},
    {"F5", 0, 63},    {"F6", 0, 64},  {"F7", 0, 65},    {"F8", 0, 66},    {"F9", 0, 67},
    {"F10", 0, 68},
}};

std::string textOf(const NamedKey& key) {
    if (key.character != 0) return std::string(1, key.character);
    return std::string{'\0', static_cast<char>(key.scanCode)};
}

// The blanks that part the bursts of a script, those of the "C" locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::optional<std::string> keyTextFromName(const std::string& name) {
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        if (c == '+' || !std::isprint(c) || c == ' ') return std::nullopt;
        return name;
    }
    for (const auto& key : kNamedKeys) {
        if (key.name == name) return textOf(key);
    }
    return std::nullopt;
}

std::string keyNameFromText(const std::string& keyText) {
    for (const auto& key : kNamedKeys) {
        if (textOf(key) == keyText) return std::string(key.name);
    }
    if (keyText.size() == 2 && keyText[0] == '\0') {
        return "Scan" + std::to_string(static_cast<unsigned char>(keyText[1]));
    }
    return keyText;
}

namespace {

// One burst of a script: its key names, parted by '+'.
SKEL_OWN_FUNCTION std::optional<Burst> parseBurst(const std::string& word, std::string& error) {
    Burst burst{word, {}};
    std::size_t start = 0;
    for (;;) {
        std::size_t plus = word.find('+', start);
        std::string name = word.substr(start, plus == std::string::npos ? plus : plus - start);
        auto text = keyTextFromName(name);
        if (!text) {
            error = name.empty() ? "empty key name in burst '" + word + "'"
                                 : "unknown key name '" + name + "' in burst '" + word + "'";
            return std::nullopt;
        }
        burst.keys.push_back(*text);
        if (plus == std::string::npos) return burst;
        start = plus + 1;
    }
}

}  // namespace

// The bursts are found by hand rather than with a string stream, whose
// extraction costs a long script dearly in the page's build.
std::optional<std::vector<Burst>> parseKeyScript(const std::string& script, std::string& error) {
    std::vector<Burst> bursts;
    for (std::size_t at = 0; at < script.size();) {
        if (isBlank(script[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < script.size() && !isBlank(script[end])) ++end;
        auto burst = parseBurst(script.substr(at, end - at), error);
        if (!burst) return std::nullopt;
        bursts.push_back(std::move(*burst));
        at = end;
    }
    return bursts;
}

}  // namespace skel
