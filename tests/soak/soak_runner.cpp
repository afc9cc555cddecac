#include "tests/soak/soak_runner.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include "app/run_game.h"
#include "comforts/trace.h"
#include "pc/key_script.h"
#include "pc/machine.h"
#include "screens/startup.h"
#include "state/game_state.h"
#include "tests/support/fake_backend.h"
#include "tests/support/headless_machine.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define SKEL_SOAK_DEATH_CALLBACK 1
#endif

namespace skel::soak {
namespace {

// Thrown at a wait to end the run the way the process would end there.
struct RunEnded {
    bool hostProgram = false;
};
struct InvariantBroken {
    std::string what;
};

// Every key a script can name: the named keys and each printable character.
const std::vector<std::string>& everyKeyName() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {"Enter", "Esc",  "Space", "Tab",   "Backspace", "Plus",
                                        "Up",    "Down", "Left",  "Right", "Home",      "End",
                                        "PgUp",  "PgDn", "Ins",   "Del"};
        for (int f = 1; f <= 10; ++f) all.push_back("F" + std::to_string(f));
        for (char c = '!'; c <= '~'; ++c) {
            if (c != '+') all.emplace_back(1, c);
        }
        return all;
    }();
    return names;
}

// Random keys, weighted towards the ones that move a game on so that games
// end in a few hundred waits, with every other key mixed in.
class KeyMaker {
  public:
    void seed(std::uint64_t seed) { rng_.seed(seed); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string burst(Prompt prompt, bool hostProgram) {
        for (;;) {
            std::string text = key(prompt, hostProgram);
            if (below(1000) < 120) {
                const int more = 1 + below(5);
                for (int i = 0; i < more; ++i) text += "+" + key(Prompt::Turn, true);
            }
            if (hostProgram || prompt != Prompt::Menu || menuChoice(text) != 3) return text;
        }
    }

    // The choice the menu takes from the burst: its first key 1, 2 or 3.
    static int menuChoice(const std::string& burst) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = burst.find('+', start);
            const std::string name = burst.substr(start, end - start);
            if (name == "1" || name == "2" || name == "3") return name[0] - '0';
            if (end == std::string::npos) return 0;
            start = end + 1;
        }
    }

  private:
    std::string pick(std::initializer_list<const char*> keys) {
        return *(keys.begin() + below(static_cast<int>(keys.size())));
    }
    std::string anyKey() {
        const auto& all = everyKeyName();
        return all[static_cast<std::size_t>(below(static_cast<int>(all.size())))];
    }

    std::string key(Prompt prompt, bool hostProgram) {
        const int r = below(1000);
        if (prompt == Prompt::Menu) {
            if (r < 700) return "2";
            if (r < 780) return "1";
            if (r < 790 && hostProgram) return "3";
            return anyKey();
        }
        if (r < 230) return "Enter";
        if (r < 310) return pick({"d", "D"});
        if (r < 580) return pick({"Right", "Left", "6", "4"});
        if (r < 592) return pick({"s", "S"});
        if (r < 604) return pick({"p", "P"});
        if (r < 610) return pick({"h", "H"});
        if (r < 660) return pick({"y", "Y", "n", "N"});
        if (r < 710) return std::string(1, static_cast<char>('0' + below(10)));
        if (r < 900) return pick({"Space", "Esc", "x", "Up", "Down", "Home", "End", "F1", "Tab"});
        return anyKey();
    }

    std::mt19937_64 rng_;
};

std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Stands where the trace writer of a traced binary stands, so that the
// machine keeps the narration's lines for the record as it does there.
class NoTrace final : public RunObserver {
  public:
    void burstTaken(const std::optional<std::string>&) override {}
    void finishing() override {}
};

// What a fatal signal or the sanitizer's last words can still print.
char watchdogMessage[512];
const SoakFailure* dyingRun = nullptr;
const SoakOptions* dyingOptions = nullptr;

void onWatchdog(int) {
    ssize_t ignored = ::write(2, watchdogMessage, std::strlen(watchdogMessage));
    (void)ignored;
    _exit(3);
}

#ifdef SKEL_SOAK_DEATH_CALLBACK
void onSanitizerDeath() {
    if (dyingRun == nullptr || dyingOptions == nullptr) return;
    std::fprintf(
        stderr, "soak: the sanitizer stopped run %ld at its wait %ld; the keys so far:\n%s\n",
        dyingRun->run, dyingRun->wait, replayCommand(dyingOptions->binary, *dyingRun).c_str());
}
#endif

}  // namespace

std::string clockText(int secondOfDay) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", secondOfDay / 3600, secondOfDay / 60 % 60,
                  secondOfDay % 60);
    return text;
}

std::string scriptText(const std::vector<std::string>& bursts) {
    std::string text;
    for (const std::string& burst : bursts) {
        if (!text.empty()) text += ' ';
        text += burst;
    }
    return text;
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A script too long for one argument of a command goes to a file in the
// current folder.
std::string replayCommand(const std::string& binary, const SoakFailure& failure) {
    constexpr std::size_t kLongestArgument = 100000;
    const std::string script = scriptText(failure.script);
    std::string keys = "--keys " + shellQuoted(script);
    if (script.size() > kLongestArgument) {
        const std::string file = "soak-keys-run-" + std::to_string(failure.run) + ".txt";
        std::FILE* out = std::fopen(file.c_str(), "w");
        if (out != nullptr) {
            std::fprintf(out, "%s\n", script.c_str());
            std::fclose(out);
            keys = "--keys-file " + shellQuoted(file);
        }
    }
    return binary + " --headless --time " + clockText(failure.startSecondOfDay) +
           " --trace trace.jsonl " + keys;
}

struct SoakRunner::Impl {
    SoakChecker checker;
    KeyMaker keys;
    SoakFailure current;  // the run under way, as a failure would report it
    long plannedGames = 0;
    long finishedBefore = 0;
    long gameWaits = 0;
    std::string lastRecord;
};

SoakRunner::SoakRunner(SoakOptions options)
    : impl_(std::make_unique<Impl>()), options_(std::move(options)) {
    impl_->checker = SoakChecker(options_.maxWaitsPerGame);
}

SoakRunner::~SoakRunner() {
    dyingRun = nullptr;
    dyingOptions = nullptr;
}

std::vector<std::string> SoakRunner::atWait() {
    Impl& m = *impl_;
    ++m.current.wait;
    ++totals_.waits;
    if (options_.atEveryWait) options_.atEveryWait();
    const Prompt prompt = machine().prompt();
    std::string fault = m.checker.atWait(prompt, gs);
    if (!fault.empty()) throw InvariantBroken{waitName(prompt, gs) + ": " + fault};
    if (m.checker.inGame()) {
        if (gs.playerCount > totals_.largestHand) totals_.largestHand = gs.playerCount;
        ++m.gameWaits;
        if (m.gameWaits > totals_.longestGameWaits) totals_.longestGameWaits = m.gameWaits;
    } else {
        m.gameWaits = 0;
    }
    if (prompt == Prompt::Menu) {
        const long finished = m.checker.gamesFinished();
        if (finished >= options_.games || finished - m.finishedBefore >= m.plannedGames) {
            if (options_.keepLastRecords) {
                m.lastRecord =
                    traceRecord(static_cast<long>(m.current.script.size()) + 1, std::nullopt);
            }
            throw RunEnded{};
        }
    }
    // The trace's record of this wait would take them.
    machine().takeToneLog();
    machine().takeSaidLog();

    std::string burst = m.keys.burst(prompt, options_.hostProgram);
    m.current.script.push_back(burst);
    ++totals_.bursts;
    if (burst.find('+', 1) != std::string::npos) ++totals_.typedAhead;
    if (prompt == Prompt::Menu) {
        const int choice = KeyMaker::menuChoice(burst);
        if (choice == 1) ++totals_.rulesRead;
        if (choice == 3) {
            ++totals_.hostProgramStarts;
            throw RunEnded{true};
        }
    }
    std::string error;
    auto parsed = parseKeyScript(burst, error);
    if (!parsed || parsed->size() != 1) throw InvariantBroken{"the soak made a bad burst " + burst};
    totals_.keys += static_cast<long>(parsed->front().keys.size());
    return parsed->front().keys;
}

std::optional<SoakFailure> SoakRunner::run(const std::function<void(const RunRecord&)>& onRun) {
    Impl& m = *impl_;
    dyingRun = &m.current;
    dyingOptions = &options_;
#ifdef SKEL_SOAK_DEATH_CALLBACK
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
    if (options_.watchdogSeconds > 0) std::signal(SIGALRM, onWatchdog);

    for (long run = options_.firstRun;
         m.checker.gamesFinished() < options_.games &&
         (options_.runs < 0 || run < options_.firstRun + options_.runs);
         ++run) {
        const std::uint64_t runSeed =
            mix(options_.seed * 0x100000001B3ULL ^ mix(static_cast<std::uint64_t>(run)));
        m.keys.seed(runSeed);
        m.current = SoakFailure{};
        m.current.run = run;
        m.current.startSecondOfDay = m.keys.below(86400);
        m.plannedGames =
            options_.allGamesInOneRun ? options_.games : 1 + m.keys.below(options_.maxGamesPerRun);
        m.finishedBefore = m.checker.gamesFinished();
        m.checker.reset();
        m.lastRecord.clear();
        if (options_.watchdogSeconds > 0) {
            std::snprintf(watchdogMessage, sizeof watchdogMessage,
                          "soak: run %ld has not ended within %d s; replay it in-process with "
                          "--seed %llu --from %ld --runs 1\n",
                          run, options_.watchdogSeconds,
                          static_cast<unsigned long long>(options_.seed), run);
            alarm(static_cast<unsigned>(options_.watchdogSeconds));
        }

        // Not headless for the machine, which would end the process when its
        // script is used up: here the runner writes the script as it goes.
        testing::FakeBackend& backend = testing::TestMachine()
                                            .startingAt(m.current.startSecondOfDay)
                                            .readingDataFrom(options_.dataDir)
                                            .installOn(std::make_unique<testing::FakeBackend>());
        backend.keySource = [this] { return std::optional(atWait()); };
        static NoTrace noTrace;
        machine().setObserver(&noTrace);
        wireRun(machine(), {.pointerKeys = false, .padKeys = false});
        resetGameState();
        RunRecord record;
        try {
            startUp();
            mainMenu();
        } catch (const RunEnded& ended) {
            record.endedByHostProgram = ended.hostProgram;
        } catch (const InvariantBroken& broken) {
            if (options_.watchdogSeconds > 0) alarm(0);
            m.current.what = broken.what;
            ++totals_.runs;
            return m.current;
        }
        if (options_.watchdogSeconds > 0) alarm(0);
        ++totals_.runs;
        totals_.games = m.checker.gamesFinished();
        totals_.gamesToResult = m.checker.gamesWon();
        totals_.gamesQuit = m.checker.gamesQuit();
        totals_.rounds = m.checker.rounds();
        if (onRun) {
            record.run = run;
            record.startSecondOfDay = m.current.startSecondOfDay;
            record.script = m.current.script;
            record.lastRecord = std::move(m.lastRecord);
            onRun(record);
        }
    }
    return std::nullopt;
}

}  // namespace skel::soak
