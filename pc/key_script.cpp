#include "pc/key_script.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

#include "pc/keys.h"
#include "pc/own_function.h"

namespace skel {
namespace {

using keys::kNamedKeys;
using keys::NamedKey;

// The blanks that part the bursts of a script, those of the "C" locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The named key a name stands for, or none.
const NamedKey* namedKey(std::string_view name) {
    for (const auto& key : kNamedKeys) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

bool isOneCharacterKey(std::string_view name) {
    auto c = static_cast<unsigned char>(name[0]);
    return c != '+' && std::isprint(c) && c != ' ';
}

bool isKeyName(std::string_view name) {
    return name.size() == 1 ? isOneCharacterKey(name) : namedKey(name) != nullptr;
}

// The key text of a name, put into `text`: false for no key.
bool keyTextOf(std::string_view name, std::string& text) {
    if (name.size() == 1) {
        if (!isOneCharacterKey(name)) return false;
        text.assign(name);
        return true;
    }
    const NamedKey* key = namedKey(name);
    if (key == nullptr) return false;
    text.assign(key->text);
    return true;
}

}  // namespace

std::optional<std::string> keyTextFromName(const std::string& name) {
    std::string text;
    if (!keyTextOf(name, text)) return std::nullopt;
    return text;
}

std::string keyNameFromText(const std::string& keyText) {
    for (const auto& key : kNamedKeys) {
        if (key.text == keyText) return std::string(key.name);
    }
    if (keyText.size() == 2 && keyText[0] == '\0') {
        return "Scan" + std::to_string(static_cast<unsigned char>(keyText[1]));
    }
    return keyText;
}

namespace {

// The key names of a burst, parted by '+', one after another to `use`,
// which returns false to stop at a bad one. False when it stopped.
template <typename Use>
bool eachKeyName(std::string_view word, Use use) {
    for (std::size_t start = 0;;) {
        std::size_t plus = word.find('+', start);
        if (!use(word.substr(start, plus == std::string_view::npos ? plus : plus - start))) {
            return false;
        }
        if (plus == std::string_view::npos) return true;
        start = plus + 1;
    }
}

// Checks one burst of a script, making nothing: a long script has many.
SKEL_OWN_FUNCTION bool checkBurst(std::string_view word, std::string& error) {
    return eachKeyName(word, [&](std::string_view name) {
        if (isKeyName(name)) return true;
        std::string written(word);
        error = name.empty()
                    ? "empty key name in burst '" + written + "'"
                    : "unknown key name '" + std::string(name) + "' in burst '" + written + "'";
        return false;
    });
}

// One burst of a script checked before: its text and its keys' texts.
SKEL_OWN_FUNCTION Burst makeBurst(std::string_view word) {
    Burst burst{std::string(word), {}};
    burst.keys.reserve(static_cast<std::size_t>(std::count(word.begin(), word.end(), '+')) + 1);
    eachKeyName(word,
                [&](std::string_view name) { return keyTextOf(name, burst.keys.emplace_back()); });
    return burst;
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
// extraction costs a long script dearly in the page's build.
std::optional<std::vector<Burst>> parseKeyScript(const std::string& script, std::string& error) {
    auto read = KeyScript::read(script, error);
    if (!read) return std::nullopt;
    std::vector<Burst> bursts;
    bursts.reserve(read->size());
    for (std::size_t i = 0; i < read->size(); ++i) bursts.push_back((*read)[i]);
    return bursts;
}

KeyScript::KeyScript(std::vector<Burst> bursts) : bursts_(std::move(bursts)) {}

std::optional<KeyScript> KeyScript::read(std::string text, std::string& error) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        error = "key script of 4 GiB or more";
        return std::nullopt;
    }
    KeyScript script;
    script.text_ = std::move(text);
    std::string_view all(script.text_);
    std::size_t bursts = 0;
    for (std::size_t at = skipBlanks(all, 0); at < all.size();
         at = skipBlanks(all, burstEnd(all, at))) {
        ++bursts;
    }
    script.starts_.reserve(bursts);
    for (std::size_t at = skipBlanks(all, 0); at < all.size();) {
        std::size_t end = burstEnd(all, at);
        if (!checkBurst(all.substr(at, end - at), error)) return std::nullopt;
        script.starts_.push_back(static_cast<std::uint32_t>(at));
        at = skipBlanks(all, end);
    }
    return script;
}

Burst KeyScript::operator[](std::size_t index) const {
    if (index >= starts_.size()) return bursts_.at(index - starts_.size());
    std::string_view all(text_);
    std::size_t at = starts_[index];
    return makeBurst(all.substr(at, burstEnd(all, at) - at));
}

}  // namespace skel
