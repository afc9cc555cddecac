#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pc/backend.h"
#include "pc/machine.h"

namespace skel {

// Where a player's game in progress is kept between runs: a file on the
// desktop, the origin's storage in a browser.
class RecordStore {
  public:
    virtual ~RecordStore() = default;
    // The kept record's text; nothing with an empty reason when none is kept,
    // nothing with the reason when it cannot be read.
    virtual std::optional<std::string> read(std::string& why) = 0;
    // Replaces the kept record whole, or leaves the old one.
    virtual bool write(std::string_view text, std::string& error) = 0;
    virtual void remove() = 0;
    // Moves the kept record out of the way for a look; returns where it went
    // ("" with the reason in error when it could not be moved).
    virtual std::string setAside(std::string& error) = 0;
};

// The record file game.record in the folder (created when first written).
std::unique_ptr<RecordStore> makeFileRecordStore(const std::string& folder);
// The page's origin storage (the web build only).
std::unique_ptr<RecordStore> makeWebRecordStore();

struct KeepOptions {
    RecordStore* store = nullptr;
    bool startAfresh = false;  // --new: drop what was kept
    std::string version;       // records of other versions are not replayed
    RunObserver* observer = nullptr;
    // Called once a kept record whose replay left the game (to start another
    // program) has been set aside, just before that run ends: the page, whose
    // run cannot start again, loads itself afresh.
    std::function<void()> afterReplayLeft = nullptr;
};

// Plays the game with play (the entry points' runGame), keeping its record in the store after
// every key it takes while a game is in progress. A record kept from an
// earlier run is replayed first on the virtual clock, unseen and unheard, to
// the wait where the player was, which is then shown; one that cannot be
// continued is set aside with a line on the standard error, and a new game
// starts. Returns the run's exit status.
int runKeptGame(std::unique_ptr<Backend> backend, const Machine::Options& options,
                const KeepOptions& keep, int (*play)());

}  // namespace skel
