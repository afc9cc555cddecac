#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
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
    FileClosedWatch watch(soundFile);
    pid_t game = startWindowGame(soundFile);
    ASSERT_GT(game, 0);
    bool closed = watch.waitForClose();
    kill(game, SIGTERM);
    int status = 0;
    waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ASSERT_TRUE(closed) << "the sound file was never closed: the speaker keeps its device open";
    expectStretches(stretchesOf(samplesInFile(soundFile)), want);
    fs::remove(soundFile);
}

}  // namespace
}  // namespace skel
