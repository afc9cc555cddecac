// The game's X server goes away under it (the session ends, the server
// crashes) while it waits for a key, pauses, sounds a tone, or just as it is
// asked to stop: the game must end every time, with one line saying why and
// its outputs whole. The test waits for the game to get where the case wants
// it (its frame log says when it waits, pauses or sounds a tone), then for
// it to end; a game that never ends is stopped by CTest's timeout. How long
// the ends took and the processor time spent meanwhile are printed as
// figures, not judged. Which tone the server goes at, and the order of the
// stop signal and the server's end, vary from try to try, so each case is
// tried many times.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/game_process.h"

namespace skel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLostLine = "skelvandrium: lost the display\n";

int triesPerCase() {
    const char* tries = std::getenv("SKEL_LOST_DISPLAY_TRIES");
    return tries != nullptr ? std::max(1, std::atoi(tries)) : 10;
}

bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The frame log's line for what the game does at the moment the server
// goes: "wait", "pause" or "tone".
struct Case {
    const char* name;
    const char* keys;
    const char* moment;
    // A pause counts from this many ms, so that the short pauses on the way
    // do not; a tone is the how-manieth of the run, drawn from 1..this.
    int pauseFromMs;
    int mostTones;
    bool stopSignalToo;
};

// Whether a line of the frame log says the game is at the case's moment.
bool atMoment(std::string_view line, const Case& c, int& tonesLeft) {
    const std::string head = std::string("frame-log ") + c.moment + " ";
    if (line.substr(0, head.size()) != head) return false;
    if (std::string_view(c.moment) == "pause") {
        std::string_view length = line.substr(line.rfind(' ') + 1);
        return std::stoi(std::string(length)) >= c.pauseFromMs;
    }
    if (std::string_view(c.moment) == "tone") return --tonesLeft == 0;
    return true;
}

// What one try saw, for the failure messages.
struct Outcome {
    bool ended = false;
    int status = 0;
    double waitedMs = 0;
    double cpuMs = 0;
    std::string err;
    std::string trace;
    std::string screenText;
};

class LostDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        dir_ = fs::temp_directory_path() / ("skel-lost-display-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }

    void TearDown() override {
        endTry();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // A private server on a display number of its own choosing.
    std::string startServer() {
        int ready[2] = {-1, -1};
        if (pipe2(ready, O_CLOEXEC) != 0) return "";
        testing::SpawnRequest server;
        server.argv = {"Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp"};
        server.fd3 = ready[1];
        server_ = testing::spawnChild(server);
        close(ready[1]);
        std::string number;
        bool started = server_ > 0 && testing::readUntil(ready[0], number, "\n", -1);
        close(ready[0]);
        return started ? ":" + number.substr(0, number.find('\n')) : "";
    }

    // A server, and the game in a window on it with the keys typed first,
    // shown at least once. Fills in what went wrong when it does not start.
    bool launch(const char* keys, Outcome& outcome) {
        std::string display = startServer();
        if (display.empty()) {
            outcome.err = "Xvfb did not start";
            return false;
        }
        int err[2] = {-1, -1};
        if (pipe2(err, O_CLOEXEC) != 0) return false;
        testing::SpawnRequest game;
        game.argv = {SKEL_GAME_BINARY, "--window",     "--scale", "1",
                     "--time",         "12:00:00",     "--trace", dir_ / "trace",
                     "--screen-text",  dir_ / "screen"};
        if (*keys != '\0') game.argv.insert(game.argv.end(), {"--keys", keys});
        // Under the leak checker, what SDL and the X libraries keep till
        // the end is known and not the game's. A game left in progress is
        // kept apart from the player's.
        game.env = {"DISPLAY=" + display, "SKEL_FRAME_LOG=1", "SDL_AUDIODRIVER=dummy",
                    "XDG_STATE_HOME=" + (dir_ / "state").string(),
                    std::string("LSAN_OPTIONS=suppressions=") + SKEL_SOURCE_DIR +
                        "/tests/e2e/sdl_lsan.supp:print_suppressions=0"};
        game.stderrFd = err[1];
        game_ = testing::spawnChild(game);
        close(err[1]);
        errFd_ = err[0];
        return testing::readUntil(errFd_, outcome.err, "frame-log present", -1);
    }

    // Waits for the game to end after something was done to it at
    // cpuBeforeMs of its processor time.
    void awaitEnd(Outcome& outcome, double cpuBeforeMs) {
        auto end = testing::waitForChild(game_, -1);
        if (end) {
            outcome.ended = true;
            outcome.status = end->status;
            outcome.waitedMs = end->waitedMs;
            outcome.cpuMs = end->totalCpuMs - cpuBeforeMs;
            testing::readRest(errFd_, outcome.err);
        } else {
            outcome.cpuMs = testing::cpuMsOf(game_) - cpuBeforeMs;
            testing::killChild(game_);
        }
        game_ = -1;
        outcome.trace = testing::readWhole(dir_ / "trace");
        outcome.screenText = testing::readWhole(dir_ / "screen");
    }

    // Ends what is left of a try: the server, and the game's standard error.
    void endTry() {
        testing::killChild(game_);
        game_ = -1;
        testing::killChild(server_);
        server_ = -1;
        if (errFd_ >= 0) close(errFd_);
        errFd_ = -1;
    }

    // Reads the frame log until the game is where the case wants it; false
    // when the game ended first.
    // A wait for the player's keys that comes first means the moment never
    // will.
    bool reach(const Case& c, int& tonesLeft, Outcome& outcome) {
        const bool waitIsTheMoment = std::string_view(c.moment) == "wait";
        bool waitedFirst = false;
        auto found = testing::readUntilLine(errFd_, outcome.err, 0, [&](std::string_view line) {
            waitedFirst = !waitIsTheMoment && line.starts_with("frame-log wait ");
            return waitedFirst || atMoment(line, c, tonesLeft);
        });
        if (found && !waitedFirst) return true;
        outcome.err +=
            std::string("(the game ended or waited for keys before the frame log said ") +
            c.moment + ")\n";
        return false;
    }

    Outcome runTry(const Case& c, int attempt, std::mt19937& random) {
        Outcome outcome;
        int tonesLeft =
            c.mostTones > 0 ? std::uniform_int_distribution<int>(1, c.mostTones)(random) : 0;
        if (launch(c.keys, outcome) && reach(c, tonesLeft, outcome)) {
            double cpuBeforeMs = testing::cpuMsOf(game_);
            // Alternately a crash and an orderly shutdown of the server.
            int serverSignal = attempt % 2 == 0 ? SIGKILL : SIGTERM;
            bool signalFirst = c.stopSignalToo && random() % 2 == 0;
            if (signalFirst) kill(game_, SIGTERM);
            kill(server_, serverSignal);
            if (c.stopSignalToo && !signalFirst) kill(game_, SIGTERM);
            awaitEnd(outcome, cpuBeforeMs);
        }
        endTry();
        return outcome;
    }

    fs::path dir_;
    pid_t server_ = -1;
    pid_t game_ = -1;
    int errFd_ = -1;
};

// Standard error without the frame log the test asked for.
std::string messagesOf(const std::string& err) {
    std::string messages;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        end = end == std::string::npos ? err.size() : end + 1;
        std::string line = err.substr(start, end - start);
        if (line.rfind("frame-log ", 0) != 0) messages += line;
        start = end;
    }
    return messages;
}

// The last line of the trace is a whole record.
bool endsWithWholeRecord(const std::string& trace) {
    if (trace.empty() || trace.back() != '\n') return false;
    std::size_t start = trace.rfind('\n', trace.size() - 2);
    start = start == std::string::npos ? 0 : start + 1;
    return nlohmann::json::accept(trace.substr(start));
}

TEST_F(LostDisplay, GameEndsEveryTimeWithOneLineAndWholeOutputs) {
    const std::string tones = "2 Enter Enter Enter Enter Enter Enter Enter Enter";
    const std::vector<Case> cases = {
        {"waiting for a key", "", "wait", 0, 0, false},
        // A delay of 9 and a card the computer must answer: a pause of 2.25 s.
        {"pausing", "2 p 9 Right Right Right Right Right Enter", "pause", 2000, 0, false},
        // Every refused card sounds two tones: 16 for the eight refusals.
        {"sounding a tone", tones.c_str(), "tone", 0, 16, false},
        {"asked to stop as well", "", "wait", 0, 0, true},
    };
    int tries = triesPerCase();
    for (const Case& c : cases) {
        std::mt19937 random(20261221);
        double slowestMs = 0;
        double mostCpuMs = 0;
        for (int attempt = 0; attempt < tries; ++attempt) {
            Outcome seen = runTry(c, attempt, random);
            slowestMs = std::max(slowestMs, seen.waitedMs);
            mostCpuMs = std::max(mostCpuMs, seen.cpuMs);
            std::string where = std::string(c.name) + ", try " + std::to_string(attempt + 1);
            ASSERT_TRUE(seen.ended) << where << ": " << messagesOf(seen.err);
            ASSERT_TRUE(WIFEXITED(seen.status)) << where << ": status " << seen.status;
            int code = WEXITSTATUS(seen.status);
            std::string messages = messagesOf(seen.err);
            if (c.stopSignalToo && code == 0) {
                // The stop came first: an ordinary end, nothing said.
                EXPECT_EQ(messages, "") << where;
            } else {
                EXPECT_EQ(code, 1) << where;
                EXPECT_EQ(messages, kLostLine) << where;
            }
            EXPECT_TRUE(endsWithWholeRecord(seen.trace)) << where << ": " << seen.trace.size();
            EXPECT_EQ(std::count(seen.screenText.begin(), seen.screenText.end(), '\n'), 25)
                << where;
            if (HasFailure()) return;
        }
        std::cout << c.name << ": " << tries << " tries, gone after at most " << slowestMs
                  << " ms, at most " << mostCpuMs << " ms of processor time (figures only)\n";
    }
}

// With the display still there, a stop signal is an ordinary end of a
// window game: exit 0, nothing said, the outputs written.
TEST_F(LostDisplay, StopSignalsEndAWindowGameNormally) {
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        Outcome seen;
        // The keys taken, the game waits for the player's.
        Case waiting{"waiting", "2 d", "wait", 0, 0, false};
        int noTones = 0;
        if (launch(waiting.keys, seen) && reach(waiting, noTones, seen)) {
            double cpuBeforeMs = testing::cpuMsOf(game_);
            kill(game_, signo);
            awaitEnd(seen, cpuBeforeMs);
        }
        endTry();
        ASSERT_TRUE(seen.ended) << "signal " << signo << ": " << messagesOf(seen.err);
        EXPECT_TRUE(WIFEXITED(seen.status) && WEXITSTATUS(seen.status) == 0)
            << "signal " << signo << ": status " << seen.status;
        EXPECT_EQ(messagesOf(seen.err), "") << "signal " << signo;
        EXPECT_TRUE(endsWithWholeRecord(seen.trace)) << "signal " << signo;
        EXPECT_EQ(std::count(seen.screenText.begin(), seen.screenText.end(), '\n'), 25)
            << "signal " << signo;
    }
}

}  // namespace
}  // namespace skel
