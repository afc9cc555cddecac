#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skel {

// One burst of a key script: keys typed at the same moment.
struct Burst {
    std::string text;               // as the script wrote it
    std::vector<std::string> keys;  // key texts, in order
};

// Parses a key script: bursts separated by white space, keys of a burst
// joined by '+'. On a bad key name returns nothing and sets error.
std::optional<std::vector<Burst>> parseKeyScript(const std::string& script, std::string& error);

// The bursts a run types, in order. A script read as text is checked whole
// when it is read, but each of its bursts is made only when it is asked for:
// a long script costs little before its first key. Bursts made already (a
// kept game's keys) follow the text's.
class KeyScript {
  public:
    KeyScript() = default;
    KeyScript(std::vector<Burst> bursts);  // NOLINT(google-explicit-constructor)
    // Nothing, with error set as parseKeyScript sets it, for a bad script
    // (or one of 4 GiB or more, whose places do not fit the offsets).
    static std::optional<KeyScript> read(std::string text, std::string& error);

    std::size_t size() const { return starts_.size() + bursts_.size(); }
    bool empty() const { return size() == 0; }
    Burst operator[](std::size_t index) const;
    void push_back(Burst burst) { bursts_.push_back(std::move(burst)); }

  private:
    std::string text_;
    // Where each burst of the text starts: a long script has a million
    // bursts, so four bytes each, and exactly as many as there are bursts.
    std::vector<std::uint32_t> starts_;
    std::vector<Burst> bursts_;
};

// The key text of one key name of a script ("Enter", "Left", "d"), or nothing.
std::optional<std::string> keyTextFromName(const std::string& name);

// The script name of a key text ("Enter" for character 13, "Left" for the
// left arrow); printable keys are themselves; "" for an empty text.
std::string keyNameFromText(const std::string& keyText);

}  // namespace skel
