#pragma once

#include <functional>
#include <string>
#include <vector>

#include "comforts/game_history.h"
#include "pc/machine.h"

namespace skel {

// Keeps every game a player's run finishes or quits in the history, one
// entry a game, with what the run took to reach its end: the keys from the
// menu the game was begun at and the state the game held there (MenuState),
// the times of day read before the first wait and when each key came. It stands in the
// machine's recorder's place and passes everything on to the recorder it
// replaces (the kept game's), so that both see the same input.
class HistoryKeeper final : public InputRecorder {
  public:
    // Where a game ended goes: given the entry, it keeps it once (a game
    // replayed from the kept record ends again with the same keys).
    using Keep = std::function<void(const HistoryEntry&)>;
    // The history's files in the folder.
    HistoryKeeper(std::string folder, std::string version);
    HistoryKeeper(Keep keep, std::string version);
    ~HistoryKeeper() override;
    HistoryKeeper(const HistoryKeeper&) = delete;
    HistoryKeeper& operator=(const HistoryKeeper&) = delete;

    // Watches the run of the machine just installed, from its start-up:
    // what an earlier run took is forgotten.
    void attach(Machine& machine);

    void waitBegins(Prompt prompt) override;
    void keyTaken(const std::string& key) override;
    void timeOfDayRead(int secondOfDay) override;
    void asleep() override;

    void gameBegins();
    void roundBegins();
    void gameEnds();

  private:
    Keep keep_;
    std::string version_;
    Machine* machine_ = nullptr;
    InputRecorder* passedOn_ = nullptr;
    std::vector<std::string> keys_;
    std::vector<double> keyMs_;
    std::vector<int> timesOfDay_;
    std::string menu_;
    std::size_t timesAtFirstWait_ = 0;
    bool reachedAWait_ = false;
    int gamesBegun_ = 0;
    int rounds_ = 0;
};

// What a finished game's state comes to: the outcome from the totals, or a
// quit when neither total passed the limit.
Outcome outcomeOf(int playerTotal, int computerTotal);

}  // namespace skel
