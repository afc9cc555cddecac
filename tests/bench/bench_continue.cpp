// Prints what keeping a game costs: the size of the record of a long
// session, the time to write it after a key, and the time the next start
// takes to replay it to the wait where the player was, beside a start with
// no record. Not a test: it measures, it does not judge.
//
//   bench_continue [--version V] [--keep-in DIR] [bursts...]
//                                  (1000 5000 unless told)
//
// --keep-in leaves the last session's record in DIR (made as version V,
// "bench" unless told), for a start of the real program to replay.
//
// The session is the state-free key cycle of bench_games (games played to
// their end back to back, the last one in progress), typed at the waits of
// a backend that is no headless one, as a window's; the record goes to a
// folder of its own under the temporary folder.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_game.h"
#include "comforts/continue_game.h"
#include "pc/backend.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "state/game_state.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Types the keys one at a wait, then closes the window at the next wait.
class TypingBackend final : public skel::Backend {
  public:
    explicit TypingBackend(std::vector<std::string> keys) : keys_(std::move(keys)) {}
    bool wentLive = false;
    skel::Prompt endedAt = skel::Prompt::None;

    void present(const skel::Screen&) override {}
    void pollInput(skel::KeySink&) override {}
    void waitInput(skel::KeySink& sink, double) override {
        wentLive = true;
        if (next_ == keys_.size()) {
            endedAt = skel::machine().prompt();
            sink.quitRequested();
        }
        sink.keyTyped(keys_[next_++]);
    }
    double nowMs() override { return clockMs_; }
    void pause(skel::KeySink&, double durationMs) override { clockMs_ += durationMs; }
    void playTone(skel::KeySink&, int, double durationMs) override { clockMs_ += durationMs; }
    bool isHeadless() const override { return false; }

  private:
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
    double clockMs_ = 0;
};

// The file store, with the time its writes take.
class TimedStore final : public skel::RecordStore {
  public:
    explicit TimedStore(std::unique_ptr<skel::RecordStore> inner) : inner_(std::move(inner)) {}
    int writes = 0;
    double writeMs = 0;
    std::size_t writtenBytes = 0;

    Claim claim(std::string& why) override { return inner_->claim(why); }
    std::string where() const override { return inner_->where(); }
    std::optional<std::string> read(std::string& why) override { return inner_->read(why); }
    bool write(std::string_view text, std::string& error) override {
        auto start = Clock::now();
        bool written = inner_->write(text, error);
        writeMs += msSince(start);
        ++writes;
        writtenBytes += text.size();
        return written;
    }
    void remove() override { inner_->remove(); }
    std::string setAside(std::string& error) override { return inner_->setAside(error); }

  private:
    std::unique_ptr<skel::RecordStore> inner_;
};

std::vector<std::string> sessionKeys(int bursts) {
    const std::string cycle[] = {"\r", "d", std::string(skel::keys::kRight), "2"};
    std::vector<std::string> keys{"2"};
    for (int i = 1; i < bursts; ++i) keys.push_back(cycle[i % 4]);
    return keys;
}

double runOnce(skel::RecordStore& store, std::vector<std::string> keys, skel::Prompt& endedAt,
               const std::string& version) {
    auto backend = std::make_unique<TypingBackend>(std::move(keys));
    TypingBackend& typing = *backend;
    skel::Machine::Options options;
    options.startSecondOfDay = 12 * 3600;
    options.dataDir = SKEL_DATA_DIR;
    options.keepToneLog = false;
    skel::resetGameState();
    auto start = Clock::now();
    skel::runKeptGame(std::move(backend), options,
                      skel::KeepOptions{.store = &store, .version = version}, skel::runGame);
    endedAt = typing.endedAt;
    return msSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<int> sizes;
    std::string version = "bench";
    std::string keepIn;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--version" || arg == "--keep-in") && i + 1 < argc) {
            (arg == "--version" ? version : keepIn) = argv[++i];
        } else if (int bursts = std::atoi(argv[i]); bursts > 0) {
            sizes.push_back(bursts);
        } else {
            std::fprintf(stderr, "bench_continue: '%s' is no count of bursts\n", argv[i]);
            return 2;
        }
    }
    if (sizes.empty()) sizes = {1000, 5000};
    fs::path folder =
        fs::temp_directory_path() / ("skel-bench-continue-" + std::to_string(getpid()));
    // A start with no record: the game to its first wait, the window closed
    // at once. The best of a few, as a start-up is measured.
    double bare = 1e9;
    for (int run = 0; run < 5; ++run) {
        fs::remove_all(folder);
        TimedStore store(skel::makeFileRecordStore(folder.string()));
        skel::Prompt at{};
        bare = std::min(bare, runOnce(store, {}, at, version));
    }
    std::printf("no record: started to the first wait in %.2f ms\n", bare);
    for (int bursts : sizes) {
        fs::remove_all(folder);
        TimedStore timed(skel::makeFileRecordStore(folder.string()));
        skel::RecordStore* store = &timed;
        skel::Prompt endedAt{};
        // Played in full: a write after every key of a game in progress.
        double played = runOnce(timed, sessionKeys(bursts), endedAt, version);
        const int writes = timed.writes;
        const double writeMs = timed.writes > 0 ? timed.writeMs / timed.writes : 0.0;
        const double writeBytes =
            timed.writes > 0 ? static_cast<double>(timed.writtenBytes) / timed.writes : 0.0;
        std::error_code error;
        auto bytes = fs::file_size(folder / "game.record", error);
        if (error) {
            std::printf("%5d bursts: no game in progress at the end (%s)\n", bursts,
                        std::string(skel::promptName(endedAt)).c_str());
            continue;
        }
        // The next start: the replay to the wait, then the window closed at
        // once. The best of a few, as a start-up is measured.
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            skel::Prompt replayedTo{};
            best = std::min(best, runOnce(*store, {}, replayedTo, version));
            if (replayedTo != endedAt) std::printf("  (the replay ended at another wait)\n");
        }
        std::printf(
            "%5d bursts: record %llu bytes (%.1f a key); played with its writes in %.0f ms "
            "(%.2f ms a key); %d writes of %.0f bytes on average, %.3f ms each; replayed to "
            "the '%s' wait in %.2f ms (%.2fx the start with no record)\n",
            bursts, static_cast<unsigned long long>(bytes), static_cast<double>(bytes) / bursts,
            played, played / bursts, writes, writeBytes, writeMs,
            std::string(skel::promptName(endedAt)).c_str(), best, best / bare);
        if (!keepIn.empty() && bursts == sizes.back()) {
            fs::create_directories(keepIn, error);
            fs::copy_file(folder / "game.record", fs::path(keepIn) / "game.record",
                          fs::copy_options::overwrite_existing, error);
            if (error)
                std::printf("  (not kept in %s: %s)\n", keepIn.c_str(), error.message().c_str());
        }
    }
    fs::remove_all(folder);
    return 0;
}
