#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pc/services.h"
#include "tests/e2e/tone_analysis.h"
#include "tests/support/game_process.h"

namespace skel {
namespace {

namespace fs = std::filesystem;

// Deal, then try to lay a card that does not match: the refusal's tones.
constexpr const char* kKeys = "2 Right 6 d D Left Enter";

// Starts the game in a window that nobody sees, its speaker writing to file.
pid_t startWindowGame(const fs::path& soundFile) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", soundFile.c_str(), 1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(SKEL_GAME_BINARY, SKEL_GAME_BINARY, "--window", "--time", "12:00:00", "--keys", kKeys,
          static_cast<char*>(nullptr));
    _exit(127);
}

// The speaker lets its device go once the tones are over; from then on the
// disk driver writes nothing more.
void waitUntilFileStopsGrowing(const fs::path& file) {
    std::uintmax_t lastSize = 0;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::error_code error;
        std::uintmax_t size = fs::file_size(file, error);
        if (!error && size > 0 && size == lastSize) return;
        if (!error) lastSize = size;
    }
    FAIL() << "the sound file never stopped growing: the speaker keeps its device open";
}

// The window's speaker plays the very tones the headless run logs for the
// same keys, each lasting its ticks / kTicksPerSecond seconds, and the game ends
// with exit 0 on SIGTERM.
TEST(GameSound, WindowPlaysTheTonesTheHeadlessRunLogs) {
    testing::GameRun headless = testing::playHeadless(kKeys);
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    std::vector<Stretch> want;
    for (const nlohmann::json& record : headless.trace) {
        for (const nlohmann::json& tone : record["tones"]) {
            int frequencyHz = tone[0];
            double ms = tone[1].get<int>() * 1000.0 / kTicksPerSecond;
            want.push_back({frequencyHz < Speaker::kLowestFrequencyHz ? 0.0 : frequencyHz, ms});
        }
    }
    ASSERT_FALSE(want.empty()) << "these keys should make the game sound";

    fs::path soundFile =
        fs::temp_directory_path() / ("skel-game-sound-" + std::to_string(getpid()) + ".raw");
    pid_t game = startWindowGame(soundFile);
    ASSERT_GT(game, 0);
    waitUntilFileStopsGrowing(soundFile);
    kill(game, SIGTERM);
    int status = 0;
    waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    expectStretches(stretchesOf(samplesInFile(soundFile)), want);
    fs::remove(soundFile);
}

}  // namespace
}  // namespace skel
