#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skel {

// How a kept game ended, for the player.
enum class Outcome { Win, Loss, Draw, Quit };

// "win", "loss", "draw", "quit".
std::string_view outcomeName(Outcome outcome);

// One finished (or quit) game of the history: what it came to, and what it
// takes to play it again exactly: the keys its run took from start-up to the
// game's last key, the times of day the run read, and where on the run's
// clock each key was taken, for a replay at the game's own pace.
struct HistoryEntry {
    std::string endedAt;  // UTC, "2027-01-02T01:00:00Z"
    int rounds = 0;
    int playerTotal = 0;
    int computerTotal = 0;
    Outcome outcome = Outcome::Quit;
    std::vector<int> timesOfDay;    // seconds, in the order the run read them
    std::vector<std::string> keys;  // key texts, in the order the run took them
    std::vector<double> keyMs;      // the run's clock at each key
    int gamesBefore = 0;            // games the same run began before this one
    std::string version;            // of the program that played it
    // The game's state at the menu the keys start from (encodeMenuState);
    // "" when they start at start-up.
    std::string menu;

    bool operator==(const HistoryEntry&) const = default;
};

// The entry as the whole text of its file (JSON).
std::string encodeHistoryEntry(const HistoryEntry& entry);
// The entry of a file's text, or nothing with what is wrong with it.
std::optional<HistoryEntry> decodeHistoryEntry(std::string_view text, std::string& why);

// The keys as a key script (one burst a key), as --keys takes it.
std::string keyScriptOf(const std::vector<std::string>& keys);

// Where the history is kept: $XDG_DATA_HOME/skelvandrium/history, or
// ~/.local/share/skelvandrium/history when that is unset or not absolute; ""
// when there is no home to keep it in.
std::string historyFolder();

// The games kept in a folder, oldest first. An entry that cannot be read is
// set aside beside itself (name.bad) with a line on the standard error, and
// the others are read on.
std::vector<HistoryEntry> readHistory(const std::string& folder);
// The latest `count` files' games only (by their names, which sort as the
// games ended), oldest first: what a game just ended is looked for among
// without reading a long history whole.
std::vector<HistoryEntry> readLatestHistory(const std::string& folder, std::size_t count);

// Adds the entry as a file of its own, written whole or not at all. Returns
// false with the reason when it could not be kept.
bool keepInHistory(const std::string& folder, const HistoryEntry& entry, std::string& error);

// The time now as HistoryEntry::endedAt writes it.
std::string utcNow();

}  // namespace skel
