// The game's X server goes away under it (the session ends, the server
// crashes) while it waits for a key, pauses, sounds a tone, or just as it is
// asked to stop: the game must be gone within a second every time, with one
// line saying why, without spending processor time meanwhile. The moment the
// server goes varies from try to try, so each case is tried many times.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/game_process.h"

namespace skel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kLostLine = "skelvandrium: lost the display\n";
// A game blocked in the kernel spends nothing; writing its outputs and
// ending takes a few milliseconds. A process spinning for the second
// the test waits would spend about a thousand.
constexpr double kCpuAllowanceMs = 150;

int triesPerCase() {
    const char* tries = std::getenv("SKEL_LOST_DISPLAY_TRIES");
    return tries != nullptr ? std::max(1, std::atoi(tries)) : 10;
}

bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Case {
    const char* name;
    const char* keys;
    // The server goes this long after the window first shows: a time by
    // which the keys have brought the game where the case wants it.
    int fromMs;
    int toMs;
    bool stopSignalToo;
};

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
        bool started = server_ > 0 && testing::readUntil(ready[0], number, "\n", 10000);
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
        return testing::readUntil(errFd_, outcome.err, "frame-log present", 20000);
    }

    // Waits a second for the game to end after something was done to it at
    // cpuBeforeMs of its processor time.
    void awaitEnd(Outcome& outcome, double cpuBeforeMs) {
        auto end = testing::waitForChild(game_, 1000);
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

    Outcome runTry(const Case& c, int attempt, std::mt19937& random) {
        Outcome outcome;
        if (launch(c.keys, outcome)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(
                std::uniform_int_distribution<int>(c.fromMs, c.toMs)(random)));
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

TEST_F(LostDisplay, GameEndsWithinASecondEveryTime) {
    const std::string tones = "2 Enter Enter Enter Enter Enter Enter Enter Enter";
    const std::vector<Case> cases = {
        {"waiting for a key", "", 0, 300, false},
        // A delay of 9 and a card the computer must answer: a pause of 2.25 s.
        {"pausing", "2 p 9 Right Right Right Right Right Enter", 300, 1500, false},
        // Every refused card sounds two tones, 0.8 s together.
        {"sounding a tone", tones.c_str(), 300, 2000, false},
        {"asked to stop as well", "", 0, 300, true},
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
            ASSERT_TRUE(seen.ended)
                << where << ": still running a second after the server went, " << seen.cpuMs
                << " ms of processor time meanwhile; " << messagesOf(seen.err);
            EXPECT_LT(seen.cpuMs, kCpuAllowanceMs) << where;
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
                  << " ms, at most " << mostCpuMs << " ms of processor time\n";
    }
}

// With the display still there, a stop signal is an ordinary end of a
// window game: exit 0, nothing said, the outputs written.
TEST_F(LostDisplay, StopSignalsEndAWindowGameNormally) {
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        Outcome seen;
        if (launch("2 d", seen)) {
            std::this_thread::sleep_for(200ms);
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
