#include "key_script.h"

#include <algorithm>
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

// The key text of a name, put into `text`: false for no key.
bool keyTextOf(std::string_view name, std::string& text) {
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        if (c == '+' || !std::isprint(c) || c == ' ') return false;
        text.assign(name);
        return true;
    }
    for (const auto& key : kNamedKeys) {
        if (key.name == name) {
            text = textOf(key);
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> keyTextFromName(const std::string& name) {
    std::string text;
    if (!keyTextOf(name, text)) return std::nullopt;
    return text;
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

// One burst of a script: its key names, parted by '+'. Nothing is copied
// but the burst's text and its keys' texts: a long script has many bursts.
SKEL_OWN_FUNCTION bool parseBurst(std::string_view word, Burst& burst, std::string& error) {
    burst.text.assign(word);
    burst.keys.reserve(static_cast<std::size_t>(std::count(word.begin(), word.end(), '+')) + 1);
    for (std::size_t start = 0;;) {
        std::size_t plus = word.find('+', start);
        std::string_view name =
            word.substr(start, plus == std::string_view::npos ? plus : plus - start);
        if (!keyTextOf(name, burst.keys.emplace_back())) {
            std::string written(word);
            error = name.empty()
                        ? "empty key name in burst '" + written + "'"
                        : "unknown key name '" + std::string(name) + "' in burst '" + written + "'";
            return false;
        }
        if (plus == std::string_view::npos) return true;
        start = plus + 1;
    }
}

// Where the next burst starts at or after `at`: past the blanks.
std::size_t skipBlanks(std::string_view script, std::size_t at) {
    while (at < script.size() && isBlank(script[at])) ++at;
    return at;
}

std::size_t burstEnd(std::string_view script, std::size_t at) {
    while (at < script.size() && !isBlank(script[at])) ++at;
    return at;
}

}  // namespace

// The bursts are found by hand rather than with a string stream, whose
// extraction costs a long script dearly in the page's build; they are counted
// first, so that the list is made once at its size.
std::optional<std::vector<Burst>> parseKeyScript(const std::string& script, std::string& error) {
    std::string_view text(script);
    std::size_t count = 0;
    for (std::size_t at = skipBlanks(text, 0); at < text.size();
         at = skipBlanks(text, burstEnd(text, at))) {
        ++count;
    }
    std::vector<Burst> bursts(count);
    std::size_t next = 0;
    for (std::size_t at = skipBlanks(text, 0); at < text.size();) {
        std::size_t end = burstEnd(text, at);
        if (!parseBurst(text.substr(at, end - at), bursts[next++], error)) return std::nullopt;
        at = skipBlanks(text, end);
    }
    return bursts;
}

}  // namespace skel
