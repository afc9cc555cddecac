#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/services.h"
#include "tests/e2e/tone_analysis.h"
#include "tests/support/game_process.h"

namespace skel {
namespace {

namespace fs = std::filesystem;

// Deal, then try to lay a card that does not match: the refusal's tones.
constexpr const char* kKeys = "2 Right 6 d D Left Enter";

// Starts the game in a window that nobody sees, its speaker writing to file,
// with the settings kept under configHome.
pid_t startWindowGame(const fs::path& soundFile, const fs::path& configHome) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", soundFile.c_str(), 1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(SKEL_GAME_BINARY, SKEL_GAME_BINARY, "--window", "--time", "12:00:00", "--keys", kKeys,
          static_cast<char*>(nullptr));
    _exit(127);
}

// The speaker lets its device go once the tones are over, and the disk
// driver then closes its file: that close, seen through inotify (watched
// from before the game starts), says the file is complete.
class FileClosedWatch {
  public:
    explicit FileClosedWatch(const fs::path& file)
        : fd_(inotify_init1(IN_CLOEXEC)), name_(file.filename().string()) {
        if (fd_ >= 0) inotify_add_watch(fd_, file.parent_path().c_str(), IN_CLOSE_WRITE);
    }
    ~FileClosedWatch() {
        if (fd_ >= 0) close(fd_);
    }
    FileClosedWatch(const FileClosedWatch&) = delete;
    FileClosedWatch& operator=(const FileClosedWatch&) = delete;

    // Waits for the file's close; gives up only after a minute without any
    // event in the folder, a guard against a hang, not a measure of speed.
    bool waitForClose() const {
        if (fd_ < 0) return false;
        alignas(inotify_event) char buffer[4096];
        pollfd ready{fd_, POLLIN, 0};
        while (poll(&ready, 1, kHangGuardMs) > 0) {
            ssize_t got = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                if (event.len > 0 && name_ == buffer + at + sizeof event) return true;
                at += static_cast<ssize_t>(sizeof event + event.len);
            }
        }
        return false;
    }

  private:
    static constexpr int kHangGuardMs = 60'000;
    int fd_;
    std::string name_;
};

// The samples a window game's speaker writes for kKeys, with the settings
// file's text ("": no file), ended by SIGTERM with exit 0.
std::vector<std::int16_t> windowGameSamples(const std::string& settings) {
    std::string stem = "skel-game-sound-" + std::to_string(getpid());
    fs::path soundFile = fs::temp_directory_path() / (stem + ".raw");
    fs::path configHome = fs::temp_directory_path() / (stem + "-config");
    fs::remove_all(configHome);
    fs::create_directories(configHome / "skelvandrium");
    if (!settings.empty()) std::ofstream(configHome / "skelvandrium/settings.ini") << settings;
    FileClosedWatch watch(soundFile);
    pid_t game = startWindowGame(soundFile, configHome);
    EXPECT_GT(game, 0);
    if (game <= 0) return {};
    bool closed = watch.waitForClose();
    kill(game, SIGTERM);
    int status = 0;
    waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(closed) << "the sound file was never closed: the speaker keeps its device open";
    std::vector<std::int16_t> samples = samplesInFile(soundFile);
    fs::remove(soundFile);
    fs::remove_all(configHome);
    return samples;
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

    std::vector<std::int16_t> samples = windowGameSamples("");
    expectStretches(stretchesOf(samples), want);
}

// The kept volume and mute reach the window's tones: each step 3 dB below
// the one above, and muted the tones are silence of the same length.
TEST(GameSound, TheKeptVolumeSetsTheLevelAndMuteIsSilence) {
    auto peakOf = [](const std::vector<std::int16_t>& samples) {
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    };
    std::vector<std::int16_t> loudest = windowGameSamples("[sound]\nvolume = 10\n");
    ASSERT_GT(peakOf(loudest), 1000) << "no tones at the loudest";
    struct Case {
        std::string settings;
        double share;
    };
    for (const Case& c : std::vector<Case>{{"[sound]\nvolume = 7\n", 0.355},
                                           {"[sound]\nvolume = 7\nmute = yes\n", 0.0}}) {
        std::vector<std::int16_t> samples = windowGameSamples(c.settings);
        EXPECT_NEAR(peakOf(samples) / static_cast<double>(peakOf(loudest)), c.share, 0.005)
            << c.settings;
        EXPECT_NEAR(static_cast<double>(samples.size()), static_cast<double>(loudest.size()),
                    0.05 * static_cast<double>(loudest.size()))
            << c.settings;
    }
}

}  // namespace
}  // namespace skel
