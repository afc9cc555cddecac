#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skel {

// The key texts of the arrow keys the game moves by. An extended key reaches
// the keyboard buffer as a zero byte and then its scan code (75 left, 77 right).
inline constexpr std::string_view kLeftArrowKey{"\0\x4B", 2};
inline constexpr std::string_view kRightArrowKey{"\0\x4D", 2};

// One burst of a key script: keys typed at the same moment.
struct Burst {
    std::string text;               // as the script wrote it
    std::vector<std::string> keys;  // key texts, in order
};

// Parses a key script: bursts separated by white space, keys of a burst
// joined by '+'. On a bad key name returns nothing and sets error.
std::optional<std::vector<Burst>> parseKeyScript(const std::string& script, std::string& error);

// The key text of one key name of a script ("Enter", "Left", "d"), or nothing.
std::optional<std::string> keyTextFromName(const std::string& name);

// The script name of a key text ("Enter" for character 13, "Left" for the
// left arrow); printable keys are themselves; "" for an empty text.
std::string keyNameFromText(const std::string& keyText);

}  // namespace skel
