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
    enum class Claim { Owned, Elsewhere, Failed };
    virtual ~RecordStore() = default;
    // Makes this run the one that keeps the record, for as long as it runs:
    // Elsewhere when another run (window, tab) already does, Failed with the
    // reason when the record cannot be kept at all.
    virtual Claim claim(std::string& /*why*/) { return Claim::Owned; }
    // How a message names the record (a path, a storage key).
    virtual std::string where() const = 0;
    // The kept record's text; nothing with an empty reason when none is kept,
    // nothing with the reason when it cannot be read (it is then left alone).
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

// The notices the player is shown about the kept game.
inline constexpr const char* kContinuingNotice = "Continuing your game";
inline constexpr const char* kSetAsideNotice =
    "Your last game could not be continued: it was set aside, a new game starts";
inline constexpr const char* kUnreadNotice =
    "Your last game cannot be read: it is left as it was, and this game is not kept";
inline constexpr const char* kElsewhereNotice =
    "Your game is open in another window: this one plays a game of its own, not kept";
inline constexpr const char* kNotKeptNotice = "This game cannot be kept for the next start";

struct KeepOptions {
    RecordStore* store = nullptr;
    bool startAfresh = false;  // --new: drop what was kept
    // Leave what is kept alone and keep nothing: the page after a record it
    // could not set aside made it load afresh.
    bool leaveKept = false;
    std::string version;  // records of other versions are not replayed
    RunObserver* observer = nullptr;
    // Called once a kept record whose replay left the game (to start another
    // program) has been judged, with whether it was set aside, just before
    // that run ends: the page, whose run cannot start again, loads itself
    // afresh.
    std::function<void(bool setAside)> afterReplayLeft = nullptr;
};

// Plays the game with play (the entry points' runGame), keeping its record in the store after
// every key it takes while a game is in progress. A record kept from an
// earlier run is replayed first on the virtual clock, unseen and unheard, to
// the wait where the player was, which is then shown ("Continuing your
// game"). One read whole that cannot be continued is set aside once the game
// has reached its first wait (a run that ends before, say for its data file,
// leaves it alone), and a new game starts. A record that cannot be read, or
// one another run keeps, is left as it is and this run's game is not kept.
// Each of these is one line on the standard error and a notice (window, page,
// speech). Returns the run's exit status.
int runKeptGame(std::unique_ptr<Backend> backend, const Machine::Options& options,
                const KeepOptions& keep, int (*play)());

}  // namespace skel
