#include "comforts/history_keeper.h"

#include <algorithm>
#include <utility>

#include "comforts/menu_state.h"
#include "engine/game_watch.h"
#include "engine/rules.h"
#include "host/output_file.h"
#include "pc/message.h"
#include "state/game_state.h"

namespace skel {
namespace {

HistoryKeeper* watching = nullptr;

}  // namespace

Outcome outcomeOf(int playerTotal, int computerTotal) {
    if (playerTotal <= kTotalLimit && computerTotal <= kTotalLimit) return Outcome::Quit;
    // The lower total wins.
    if (playerTotal < computerTotal) return Outcome::Win;
    if (playerTotal > computerTotal) return Outcome::Loss;
    return Outcome::Draw;
}

#ifndef __EMSCRIPTEN__
// A game continued from the kept record is played again unseen up to where
// the player left it, and a game the record's run finished on the way ends
// again: it is kept already, with the same keys, among the latest (the
// record's run ended it shortly before it stopped).
HistoryKeeper::HistoryKeeper(std::string folder, std::string version)
    : version_(std::move(version)) {
    keep_ = [folder = std::move(folder), failureTold = false](const HistoryEntry& entry) mutable {
        constexpr std::size_t kLatestLookedAt = 16;
        std::vector<HistoryEntry> kept = readLatestHistory(folder, kLatestLookedAt);
        bool keptAlready = std::any_of(kept.begin(), kept.end(), [&](const HistoryEntry& old) {
            return old.keys == entry.keys && old.timesOfDay == entry.timesOfDay &&
                   old.menu == entry.menu;
        });
        if (keptAlready) return;
        std::string error;
        if (!keepInHistory(folder, entry, error) && !failureTold) {
            failureTold = true;
            printMessage("cannot keep the game in the history: " + printable(error));
        }
    };
}
#endif

HistoryKeeper::HistoryKeeper(Keep keep, std::string version)
    : keep_(std::move(keep)), version_(std::move(version)) {}

HistoryKeeper::~HistoryKeeper() {
    if (watching == this) {
        watching = nullptr;
        installGameWatch(GameWatch{});
    }
    if (machine_ != nullptr && hasMachine() && &machine() == machine_ &&
        machine_->recorder() == this) {
        machine_->setRecorder(passedOn_);
    }
}

void HistoryKeeper::attach(Machine& machine) {
    machine_ = &machine;
    passedOn_ = machine.recorder();
    machine.setRecorder(this);
    keys_.clear();
    keyMs_.clear();
    timesOfDay_.clear();
    gamesBegun_ = 0;
    rounds_ = 0;
    menu_.clear();
    timesAtFirstWait_ = 0;
    reachedAWait_ = false;
    watching = this;
    installGameWatch(GameWatch{
        .gameBegins = [] { watching->gameBegins(); },
        .roundBegins = [] { watching->roundBegins(); },
        .gameEnds = [] { watching->gameEnds(); },
    });
}

// What the recorder passed on to puts back at the first wait comes first.
// A game is then kept from the menu it was begun at, with the state the game
// held there, as the kept game's record is.
void HistoryKeeper::waitBegins(Prompt prompt) {
    if (passedOn_ != nullptr) passedOn_->waitBegins(prompt);
    if (!reachedAWait_) {
        reachedAWait_ = true;
        timesAtFirstWait_ = timesOfDay_.size();
    }
    if (prompt == Prompt::Menu) {
        keys_.clear();
        keyMs_.clear();
        timesOfDay_.resize(timesAtFirstWait_);
        gamesBegun_ = 0;
        menu_ = encodeMenuState(menuStateNow());
    }
}

void HistoryKeeper::keyTaken(const std::string& key) {
    keys_.push_back(key);
    keyMs_.push_back(machine_->clockMs());
    if (passedOn_ != nullptr) passedOn_->keyTaken(key);
}

void HistoryKeeper::timeOfDayRead(int secondOfDay) {
    timesOfDay_.push_back(secondOfDay);
    if (passedOn_ != nullptr) passedOn_->timeOfDayRead(secondOfDay);
}

void HistoryKeeper::asleep() {
    if (passedOn_ != nullptr) passedOn_->asleep();
}

void HistoryKeeper::gameBegins() {
    ++gamesBegun_;
    rounds_ = 0;
}

void HistoryKeeper::roundBegins() {
    ++rounds_;
}

void HistoryKeeper::gameEnds() {
    HistoryEntry entry{.endedAt = utcNow(),
                       .rounds = rounds_,
                       .playerTotal = gs.playerTotal,
                       .computerTotal = gs.computerTotal,
                       .outcome = outcomeOf(gs.playerTotal, gs.computerTotal),
                       .timesOfDay = timesOfDay_,
                       .keys = keys_,
                       .keyMs = keyMs_,
                       .gamesBefore = gamesBegun_ - 1,
                       .version = version_,
                       .menu = menu_};
    keep_(entry);
}

}  // namespace skel
