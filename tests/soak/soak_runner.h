#pragma once

// Plays the whole program in-process from random key scripts, the way the
// headless binary would play them, and checks the invariants at every wait.
//
// A run stands for one start of the binary: a fresh machine and game state,
// a time of day, and a key script that the runner writes burst by burst as
// the waits come. Each burst arrives exactly where the headless machine would
// take the next burst of a script (a blocking wait with an empty keyboard
// buffer), and the clock advances as the headless clock does, so the script
// of a run reproduces it through the binary with --headless --time --keys.
// A run ends at the menu: when its planned games are played (the script is
// used up there) or when the menu takes choice 3, which would start the host
// program and end the process.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/soak/soak_checker.h"

namespace skel::soak {

struct SoakOptions {
    std::uint64_t seed = 1;
    long games = 100;               // stop after this many finished games
    long firstRun = 0;              // the run to start with (to replay one)
    long runs = -1;                 // at most this many runs; -1: no limit
    int maxGamesPerRun = 3;         // each run plans 1..this many games, unless
    bool allGamesInOneRun = false;  // one run plays every game
    bool hostProgram = true;        // whether the menu may be given choice 3
    long maxWaitsPerGame = 20000;
    std::string dataDir;
    int watchdogSeconds = 0;       // ends the process when one run takes longer
    bool keepLastRecords = false;  // make RunRecord::lastRecord
    // Called at every wait, the last of a run included, with the machine as
    // the wait found it.
    std::function<void()> atEveryWait;
    std::string binary = "skelvandrium";  // named in the replay commands
};

struct SoakFailure {
    long run = 0;
    int startSecondOfDay = 0;
    long wait = 0;  // the wait's number within the run, counted from 1
    std::string what;
    std::vector<std::string> script;  // the bursts the run took before it
};

struct SoakTotals {
    long runs = 0;
    long games = 0;
    long gamesToResult = 0;
    long gamesQuit = 0;
    long rounds = 0;
    long waits = 0;
    long bursts = 0;
    long keys = 0;
    long typedAhead = 0;  // bursts of more than one key
    long rulesRead = 0;
    long hostProgramStarts = 0;
    long longestGameWaits = 0;
    int largestHand = 0;  // the most cards the player held at a wait
};

// A finished run: what the binary must show at its end.
struct RunRecord {
    long run = 0;
    int startSecondOfDay = 0;
    bool endedByHostProgram = false;
    std::vector<std::string> script;
    std::string lastRecord;  // the trace's last record ("key": null), when the script ran out
};

class SoakRunner {
  public:
    explicit SoakRunner(SoakOptions options);
    ~SoakRunner();

    // Runs until the games are played, the runs are done or an invariant
    // breaks; onRun sees every run that ended without a fault.
    std::optional<SoakFailure> run(const std::function<void(const RunRecord&)>& onRun = {});
    const SoakTotals& totals() const { return totals_; }

    // Called by the backend at every wait: the keys to type there.
    std::vector<std::string> atWait();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SoakOptions options_;
    SoakTotals totals_;
};

// "HH:MM:SS"
std::string clockText(int secondOfDay);
// The bursts as one key script.
std::string scriptText(const std::vector<std::string>& bursts);
// The text in single quotes for a POSIX shell.
std::string shellQuoted(const std::string& text);
// The command that plays a failing run through the binary up to its fault.
std::string replayCommand(const std::string& binary, const SoakFailure& failure);

}  // namespace skel::soak
