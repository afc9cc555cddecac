#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comforts/game_history.h"
#include "pc/backend.h"
#include "pc/machine.h"

namespace skel {

// What a game watched again replays: the keys of its run from start-up, the
// times of day the run read, and when each key came (none for a shared link,
// whose keys come at an even pace). The run's earlier games are played
// unseen; the game is shown from its first deal.
struct WatchPlan {
    std::vector<std::string> keys;
    std::vector<double> keyMs;  // empty: kSharedKeyGapMs between keys
    std::vector<int> timesOfDay;
    std::optional<int> startSecondOfDay;
    int gamesBefore = 0;
    std::string menu;  // the state put back as the game is begun (HistoryEntry)
};

// The pace of a shared link's keys, and the longest a watched game waits
// between two keys (a player who left the game for a while is not waited for).
inline constexpr double kSharedKeyGapMs = 600;
inline constexpr double kLongestKeyGapMs = 4000;
// How much faster than the game's own pace + can make it.
inline constexpr double kFastestSpeed = 16;

WatchPlan planOf(const HistoryEntry& entry);

// A shared link's game: the address's keys (a key script) and time
// (HH:MM:SS), as the page takes them: "...?keys=2%20Enter&time=12:00:00",
// and the state the game held at its menu (menu=, as HistoryEntry::menu)
// when it was begun at a later menu than the start-up's.
// Nothing, with why, for an address without a key script or with a bad one.
std::optional<WatchPlan> planOfLink(const std::string& link, std::string& why);

// The --replay argument: a kept game's number (1 the first kept, as --stats
// lists them) or a shared link. Nothing with a one-line message for a number
// no game has or a bad link.
std::optional<WatchPlan> planOfReplayArgument(const std::string& argument,
                                              const std::vector<HistoryEntry>& history,
                                              std::string& error);

// Plays the planned game on a machine of its own over the backend, with
// play (the entry points' runGame), and returns the run's exit status. The
// player's keys steer the replay (Space pauses, Right or . steps a key while
// paused, + and - change the pace, Esc or Q leaves); none reaches the game,
// and nothing of the replay is kept. Once the keys are used up the replay
// waits for any key (a headless run ends there).
int watchAgain(std::unique_ptr<Backend> backend, Machine::Options options, const WatchPlan& plan,
               RunObserver* observer, int (*play)());

}  // namespace skel
