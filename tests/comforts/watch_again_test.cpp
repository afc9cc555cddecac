// A kept game watched again: it shows, screen for screen, what the game
// showed as it was played, from its first deal; its keys come at the game's
// own pace (the longest waits cut short), faster on request; Space pauses,
// a step types one key, Esc leaves; and a shared link's keys and time play
// the same game.

#include "comforts/watch_again.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/run_game.h"
#include "comforts/game_history.h"
#include "comforts/history_keeper.h"
#include "host/png_image.h"
#include "host/run_options.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/screen.h"
#include "state/game_state.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/finished_games.h"
#include "tests/support/headless_machine.h"

namespace skel {
namespace {

namespace fs = std::filesystem;

// A screen as presented: its text and every pixel.
struct Shown {
    std::vector<std::string> text;
    std::vector<std::uint8_t> pixels;
    bool operator==(const Shown&) const = default;
    friend void PrintTo(const Shown& shown, std::ostream* out) {
        for (const std::string& row : shown.text) *out << "\n" << row;
    }
};

// A window as far as the game can tell, on a clock of its own: it keeps
// every screen presented, types the game's keys one at each wait after a
// player's think time, and hands the keys of a watcher to the replay at the
// times they are given. With nothing left to type at a wait it closes the
// window.
class ClockBackend final : public Backend {
  public:
    std::deque<std::string> gameKeys;
    double thinkMs = 0;
    // Each key's think time instead of thinkMs, by the key's place.
    std::vector<double> thinkTimes;
    std::deque<std::pair<double, std::string>> watcherKeys;  // at the clock's ms
    std::vector<Shown> shown;
    std::vector<std::string> notices;
    std::vector<double> takenAt;  // this clock's time at each key taken

    void present(const Screen& screen) override {
        shown.push_back(Shown{screen.asText(), {screen.pixels().begin(), screen.pixels().end()}});
    }
    void pollInput(KeySink&) override {}
    void waitInput(KeySink& sink, double timeoutMs) override {
        if (timeoutMs >= 0 &&
            (watcherKeys.empty() || watcherKeys.front().first > clockMs_ + timeoutMs)) {
            clockMs_ += timeoutMs;
            return;
        }
        if (!watcherKeys.empty()) {
            clockMs_ = std::max(clockMs_, watcherKeys.front().first);
            std::string key = std::move(watcherKeys.front().second);
            watcherKeys.pop_front();
            sink.keyTyped(key);
            return;
        }
        if (gameKeys.empty()) sink.quitRequested();
        clockMs_ += typed_ < thinkTimes.size() ? thinkTimes[typed_] : thinkMs;
        ++typed_;
        sink.keyTyped(gameKeys.front());
        gameKeys.pop_front();
    }
    // A real clock moves on while the program reads it: each read is this
    // much later than the one before.
    double readMs = 0;
    double nowMs() override {
        clockMs_ += readMs;
        return clockMs_;
    }
    void pause(KeySink&, double durationMs) override { clockMs_ += durationMs; }
    void playTone(KeySink&, int, double durationMs) override { clockMs_ += durationMs; }
    bool isHeadless() const override { return false; }
    void notice(const std::string& text) override { notices.push_back(text); }
    void keyTaken() override { takenAt.push_back(clockMs_); }

  private:
    double clockMs_ = 0;
    std::size_t typed_ = 0;
};

class TempFolder {
  public:
    TempFolder()
        : path_(fs::temp_directory_path() /
                ("skel-watch-" + std::to_string(::getpid()) + "-" + std::to_string(++made_))) {
        fs::remove_all(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    std::string path() const { return path_.string(); }

  private:
    static inline int made_ = 0;
    fs::path path_;
};

std::vector<std::string> keysOf(const std::string& script) {
    std::string error;
    std::vector<std::string> keys;
    std::optional<std::vector<Burst>> bursts = parseKeyScript(script, error);
    EXPECT_TRUE(bursts) << error;
    for (const Burst& burst : bursts.value_or(std::vector<Burst>{})) {
        keys.insert(keys.end(), burst.keys.begin(), burst.keys.end());
    }
    return keys;
}

struct Played {
    std::vector<Shown> shown;
    std::vector<double> keyMs;    // the machine's clock at each key taken
    std::vector<double> takenAt;  // the backend's, at each key taken once shown
    std::vector<std::string> notices;
};

// Where a run's keys are taken, on its machine's clock.
class KeyTimes final : public InputRecorder {
  public:
    std::vector<double>* times = nullptr;
    void waitBegins(Prompt) override {}
    void keyTaken(const std::string&) override { times->push_back(machine().clockMs()); }
    void timeOfDayRead(int) override {}
};
KeyTimes keyTimes;

int playTimingKeys() {
    machine().setRecorder(&keyTimes);
    return runGame();
}

// The game played by a player in a window whose history is kept in folder.
Played playOriginal(const std::string& folder, const std::string& script, int second,
                    std::vector<double> thinkTimes = {}, double thinkMs = 300) {
    auto backend = std::make_unique<ClockBackend>();
    for (const std::string& key : keysOf(script)) backend->gameKeys.push_back(key);
    backend->thinkMs = thinkMs;
    backend->thinkTimes = std::move(thinkTimes);
    ClockBackend& clock = *backend;
    testing::TestMachine().startingAt(second).installOn(std::move(backend));
    resetGameState();
    HistoryKeeper keeper(folder, "9.9.9");
    keeper.attach(machine());
    EXPECT_EQ(runGame(), 0);
    return Played{clock.shown, {}, clock.takenAt, clock.notices};
}

// The kept game watched again, with the watcher's keys given, on a clock
// that moves readMs at each read.
Played watch(const HistoryEntry& entry, std::deque<std::pair<double, std::string>> watcherKeys = {},
             double readMs = 0) {
    auto backend = std::make_unique<ClockBackend>();
    backend->watcherKeys = std::move(watcherKeys);
    backend->readMs = readMs;
    // The game over, any key leaves.
    backend->watcherKeys.emplace_back(1e12, "x");
    ClockBackend& clock = *backend;
    Played played;
    keyTimes.times = &played.keyMs;
    resetGameState();
    Machine::Options options;
    options.dataDir = testing::kTestDataDir;
    EXPECT_EQ(watchAgain(std::move(backend), options, planOf(entry), nullptr, playTimingKeys), 0);
    played.shown = clock.shown;
    played.notices = clock.notices;
    played.takenAt = clock.takenAt;
    return played;
}

HistoryEntry onlyEntry(const std::string& folder) {
    std::vector<HistoryEntry> history = readHistory(folder);
    EXPECT_EQ(history.size(), 1u);
    return history.empty() ? HistoryEntry{} : history.back();
}

class WatchAgain : public ::testing::TestWithParam<testing::FinishedGame> {};

// From the first deal on, every screen the replay presents is the screen the
// game presented when it was played, in the same order, to the menu it
// ended at; before the deal (the start-up, the menu) nothing is shown.
TEST_P(WatchAgain, ShowsTheScreensOfThePlayedGameFromItsFirstDeal) {
    const testing::FinishedGame& game = GetParam();
    TempFolder folder;
    Played original =
        playOriginal(folder.path(), game.script.keys(), *parseTimeOfDay(game.script.time));
    Played replay = watch(onlyEntry(folder.path()));
    ASSERT_GT(replay.shown.size(), 2u);
    ASSERT_LT(replay.shown.size(), original.shown.size());
    std::vector<Shown> tail(original.shown.end() - static_cast<long>(replay.shown.size()),
                            original.shown.end());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        ASSERT_EQ(replay.shown[i], tail[i]) << "screen " << i << " of " << tail.size();
    }
    // The first screen shown is the table being dealt, not the menu before.
    EXPECT_NE(replay.shown.front().text, original.shown.front().text);
    const Shown& menu = original.shown[original.shown.size() - replay.shown.size() - 1];
    EXPECT_NE(
        std::find(menu.text.begin(), menu.text.end(), "     ║ 2..Play the Game         ║       "),
        menu.text.end());
}

INSTANTIATE_TEST_SUITE_P(Finished, WatchAgain, ::testing::ValuesIn(testing::finishedGames()),
                         testing::CaseNamed{});

// The second game of a run is watched from its own first deal: the first game
// is played unseen.
TEST(WatchAgainTwoGames, TheSecondGameIsShownFromItsOwnDeal) {
    const testing::FinishedGame& loss = testing::finishedGames()[1];
    const testing::FinishedGame& quit = testing::finishedGames()[3];
    TempFolder folder;
    Played original =
        playOriginal(folder.path(), loss.script.keys() + " 2" + quit.script.keys().substr(1),
                     *parseTimeOfDay(loss.script.time));
    std::vector<HistoryEntry> history = readHistory(folder.path());
    ASSERT_EQ(history.size(), 2u);
    Played first = watch(history[0]);
    Played second = watch(history[1]);
    ASSERT_GT(second.shown.size(), 2u);
    std::vector<Shown> tail(original.shown.end() - static_cast<long>(second.shown.size()),
                            original.shown.end());
    EXPECT_EQ(second.shown, tail);
    // The second game alone: far fewer screens than the first game's.
    EXPECT_LT(second.shown.size(), first.shown.size());
}

// The player thought 300 ms over each key, once 9 s: the replay types each
// key as long after the one before as the game took it, the 9 s cut to the
// longest wait; + makes it twice as fast from then on.
TEST(WatchAgainPace, KeysComeAtTheGamesPaceTheLongestWaitsCut) {
    const testing::FinishedGame& win = testing::finishedGames()[0];
    TempFolder folder;
    std::vector<double> think(600, 300);
    think[40] = 9000;
    playOriginal(folder.path(), win.script.keys(), *parseTimeOfDay(win.script.time), think);
    HistoryEntry entry = onlyEntry(folder.path());
    Played replay = watch(entry);
    ASSERT_EQ(replay.keyMs.size(), entry.keyMs.size());
    // Key 1 is the menu's 2, taken unseen; from key 2 on the game is shown.
    // Between two keys the game takes its own time (its pauses and tones)
    // and the player's thought, which is what the replay can cut.
    for (std::size_t i = 2; i < entry.keyMs.size(); ++i) {
        double played = entry.keyMs[i] - entry.keyMs[i - 1];
        double gamesOwn = played - think[i];
        double watched = replay.keyMs[i] - replay.keyMs[i - 1];
        EXPECT_NEAR(watched, std::max(gamesOwn, std::min(played, kLongestKeyGapMs)), 1e-6)
            << "key " << i;
    }
    EXPECT_GT(entry.keyMs[40] - entry.keyMs[39], kLongestKeyGapMs);
}

TEST(WatchAgainPace, PlusMakesItFasterAndMinusBringsItBack) {
    const testing::FinishedGame& win = testing::finishedGames()[0];
    TempFolder folder;
    playOriginal(folder.path(), win.script.keys(), *parseTimeOfDay(win.script.time), {}, 1000);
    HistoryEntry entry = onlyEntry(folder.path());
    Played fast = watch(entry, {{1, "+"}, {2, "+"}});
    Played back = watch(entry, {{1, "+"}, {2, "-"}, {3, "-"}});
    ASSERT_EQ(fast.keyMs.size(), entry.keyMs.size());
    ASSERT_EQ(back.keyMs.size(), entry.keyMs.size());
    // Four times as fast: a quarter of each gap as cut, but never less than
    // the game's own time (the gap but the player's second).
    for (std::size_t i = 3; i < entry.keyMs.size(); ++i) {
        double played = entry.keyMs[i] - entry.keyMs[i - 1];
        double cut = std::min(played, kLongestKeyGapMs);
        EXPECT_NEAR(fast.keyMs[i] - fast.keyMs[i - 1], std::max(cut / 4, played - 1000), 1e-6)
            << "key " << i;
        EXPECT_NEAR(back.keyMs[i] - back.keyMs[i - 1], std::max(cut, played - 1000), 1e-6)
            << "key " << i;
    }
}

// Keys a few milliseconds apart, on a clock that moves a millisecond at each
// read: whenever a key is due between two reads, it is typed all the same,
// and the replay goes on to the game's end rather than waiting for a key of
// the watcher's (here, the one that leaves).
TEST(WatchAgainPace, AKeyDueBetweenTwoReadsOfTheClockIsTyped) {
    const testing::FinishedGame& loss = testing::finishedGames()[1];
    TempFolder folder;
    std::vector<double> think(200);
    for (std::size_t i = 0; i < think.size(); ++i)
        think[i] = 1.0 + 0.25 * static_cast<double>(i % 12);
    playOriginal(folder.path(), loss.script.keys(), *parseTimeOfDay(loss.script.time), think);
    HistoryEntry entry = onlyEntry(folder.path());
    Played replay = watch(entry, {}, 1.0);
    EXPECT_EQ(replay.keyMs.size(), entry.keyMs.size());
    EXPECT_NE(
        std::find(replay.notices.begin(), replay.notices.end(), "The game is over: any key leaves"),
        replay.notices.end());
}

// Paused after a few keys, the replay types nothing for a minute; a step
// types one key; Space goes on; Esc leaves before the game's end.
TEST(WatchAgainSteering, PauseStepAndLeave) {
    const testing::FinishedGame& win = testing::finishedGames()[0];
    TempFolder folder;
    playOriginal(folder.path(), win.script.keys(), *parseTimeOfDay(win.script.time), {}, 1000);
    HistoryEntry entry = onlyEntry(folder.path());
    Played normal = watch(entry);
    double pauseAt = normal.takenAt[5] + 10;
    Played steered = watch(entry, {{pauseAt, " "},
                                   {pauseAt + 60000, std::string(keys::kRight)},
                                   {pauseAt + 70000, "."},
                                   {pauseAt + 80000, " "},
                                   {pauseAt + 85000, std::string(keys::kEsc)}});
    auto takenBetween = [&](double from, double to) {
        return std::count_if(steered.takenAt.begin(), steered.takenAt.end(),
                             [&](double at) { return at >= from && at < to; });
    };
    EXPECT_EQ(takenBetween(pauseAt, pauseAt + 60000), 0);
    EXPECT_EQ(takenBetween(pauseAt + 60000, pauseAt + 60001), 1);
    EXPECT_EQ(takenBetween(pauseAt + 70000, pauseAt + 70001), 1);
    EXPECT_EQ(takenBetween(pauseAt + 60001, pauseAt + 70000), 0);
    EXPECT_EQ(takenBetween(pauseAt + 70001, pauseAt + 80000), 0);
    EXPECT_GT(takenBetween(pauseAt + 80000, pauseAt + 85000), 2);
    EXPECT_LT(steered.keyMs.size(), entry.keys.size());
    EXPECT_NE(std::find(steered.notices.begin(), steered.notices.end(),
                        "Paused: Space goes on, Right steps a key"),
              steered.notices.end());
}

// A game watched again adds nothing to the history.
TEST(WatchAgainKeepsNothing, TheHistoryIsAsBefore) {
    const testing::FinishedGame& loss = testing::finishedGames()[1];
    TempFolder folder;
    playOriginal(folder.path(), loss.script.keys(), *parseTimeOfDay(loss.script.time));
    watch(onlyEntry(folder.path()));
    EXPECT_EQ(readHistory(folder.path()).size(), 1u);
}

struct LinkCase {
    const char* name;
    std::string link;
    std::optional<std::vector<std::string>> keys;  // nothing: refused
    std::optional<int> second;
    const char* why;
    std::string menu = "";
};

TEST(SharedLink, GivesItsKeysAndTime) {
    const std::string enter(keys::kEnter);
    const std::vector<LinkCase> cases = {
        {"keys and time", "https://example.org/play/?keys=2%20Enter%20d&time=13:37:00",
         std::vector<std::string>{"2", enter, "d"}, 13 * 3600 + 37 * 60, ""},
        {"time first, a fragment after",
         "http://localhost:8000/index.html?time=00:00:01&keys=2%20Right#top",
         std::vector<std::string>{"2", std::string(keys::kRight)}, 1, ""},
        {"keys typed together keep their plus", "?keys=2%20s+d",
         std::vector<std::string>{"2", "s", "d"}, std::nullopt, ""},
        {"no keys", "https://example.org/?time=12:00:00", std::nullopt, std::nullopt, "no keys"},
        {"no address options", "https://example.org/", std::nullopt, std::nullopt, "?keys="},
        {"a bad escape", "?keys=2%2", std::nullopt, std::nullopt, "malformed escape"},
        {"a bad key", "?keys=2%20Nokey", std::nullopt, std::nullopt, "the link's keys"},
        {"a bad time", "?keys=2&time=25:00:00", std::nullopt, std::nullopt, "not HH:MM:SS"},
        {"the state at a later menu", "?keys=2&time=12:00:00&menu=4242%201%203%200%200&watch",
         std::vector<std::string>{"2"}, 12 * 3600, "", "4242 1 3 0 0"},
        {"a bad menu state", "?keys=2&menu=4242%201", std::nullopt, std::nullopt, "menu"},
    };
    for (const LinkCase& c : cases) {
        std::string why;
        std::optional<WatchPlan> plan = planOfLink(c.link, why);
        ASSERT_EQ(plan.has_value(), c.keys.has_value()) << c.name << ": " << why;
        if (!plan) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
            continue;
        }
        EXPECT_EQ(plan->keys, *c.keys) << c.name;
        EXPECT_EQ(plan->startSecondOfDay, c.second) << c.name;
        EXPECT_TRUE(plan->keyMs.empty()) << c.name;
        EXPECT_EQ(plan->menu, c.menu) << c.name;
    }
}

// A shared link of a finished game, its keys at an even pace, shows the same
// screens from the deal as the kept game.
TEST(SharedLink, PlaysTheSameGameAsTheKeptOne) {
    const testing::FinishedGame& win = testing::finishedGames()[0];
    TempFolder folder;
    playOriginal(folder.path(), win.script.keys(), *parseTimeOfDay(win.script.time));
    HistoryEntry entry = onlyEntry(folder.path());
    std::string why;
    std::optional<WatchPlan> link = planOfLink(
        "https://example.org/?keys=" + keyScriptOf(entry.keys) + "&time=" + win.script.time, why);
    ASSERT_TRUE(link) << why;
    Played kept = watch(entry);
    auto backend = std::make_unique<ClockBackend>();
    backend->watcherKeys.emplace_back(1e12, "x");
    ClockBackend& clock = *backend;
    std::vector<double> times;
    keyTimes.times = &times;
    resetGameState();
    Machine::Options options;
    options.dataDir = testing::kTestDataDir;
    EXPECT_EQ(watchAgain(std::move(backend), options, *link, nullptr, playTimingKeys), 0);
    EXPECT_EQ(clock.shown, kept.shown);
    ASSERT_EQ(times.size(), entry.keys.size());
    EXPECT_GE(times[10] - times[9], kSharedKeyGapMs);
}

// Where a run's keys are taken, the screen it waited on as a screenshot.
class ScreensAtKeys final : public InputRecorder {
  public:
    std::vector<std::string> pngs;
    void waitBegins(Prompt) override {}
    void keyTaken(const std::string&) override {
        const Screen& screen = machine().screen();
        std::string png;
        std::string error;
        EXPECT_TRUE(encodeIndexedPng(Screen::kWidth, Screen::kHeight, screen.pixels(),
                                     screen.palette(), png, error))
            << error;
        pngs.push_back(std::move(png));
    }
    void timeOfDayRead(int) override {}
};
ScreensAtKeys screensAtKeys;

int playShowingScreens() {
    machine().setRecorder(&screensAtKeys);
    return runGame();
}

// Screen for screen: each screen a kept game watched again waits on for its
// next key, from the first deal to the last key, is the headless program's
// screenshot of the game's keys up to there, at the game's time.
TEST(ReplayScreens, EachIsTheHeadlessScreenshotOfTheKeysSoFar) {
    const testing::FinishedGame& loss = testing::finishedGames()[1];
    TempFolder folder;
    playOriginal(folder.path(), loss.script.keys(), *parseTimeOfDay(loss.script.time));
    HistoryEntry entry = onlyEntry(folder.path());
    screensAtKeys.pngs.clear();
    auto backend = std::make_unique<ClockBackend>();
    backend->watcherKeys.emplace_back(1e12, "x");
    resetGameState();
    Machine::Options options;
    options.dataDir = testing::kTestDataDir;
    EXPECT_EQ(watchAgain(std::move(backend), options, planOf(entry), nullptr, playShowingScreens),
              0);
    ASSERT_EQ(screensAtKeys.pngs.size(), entry.keys.size());
    std::string file = folder.path() + "/shot.png";
    std::vector<std::string> taken;
    // Key 1 is the menu's 2, typed unseen; from the deal on every key.
    for (std::size_t k = 1; k < entry.keys.size(); ++k) {
        taken.push_back(entry.keys[k - 1]);
        testing::SpawnRequest request;
        request.argv = {SKEL_GAME_BINARY, "--headless",       "--time",       loss.script.time,
                        "--keys",         keyScriptOf(taken), "--screenshot", file};
        pid_t child = testing::spawnChild(request);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "key " << k;
        std::ifstream in(file, std::ios::binary);
        std::string shot(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(shot.empty()) << "key " << k;
        EXPECT_EQ(screensAtKeys.pngs[k], shot) << "the screen waiting for key " << k + 1;
    }
}

// The second game of a run is kept from the menu it was begun at: its link
// carries what the game held there, and plays the game the kept entry does.
TEST(SharedLink, OfALaterGameCarriesTheStateAtItsMenu) {
    const testing::FinishedGame& loss = testing::finishedGames()[1];
    const testing::FinishedGame& quit = testing::finishedGames()[3];
    TempFolder folder;
    playOriginal(folder.path(), loss.script.keys() + " 2" + quit.script.keys().substr(1),
                 *parseTimeOfDay(loss.script.time));
    std::vector<HistoryEntry> history = readHistory(folder.path());
    ASSERT_EQ(history.size(), 2u);
    const HistoryEntry& second = history[1];
    ASSERT_FALSE(second.menu.empty());
    std::string link = "https://example.org/?keys=" + keyScriptOf(second.keys) +
                       "&time=" + loss.script.time + "&menu=" + second.menu + "&watch";
    for (std::size_t at = link.find(' '); at != std::string::npos; at = link.find(' ', at)) {
        link.replace(at, 1, "%20");
    }
    auto watchLink = [&](const std::string& address) {
        std::string why;
        std::optional<WatchPlan> plan = planOfLink(address, why);
        EXPECT_TRUE(plan) << why;
        auto backend = std::make_unique<ClockBackend>();
        backend->watcherKeys.emplace_back(1e12, "x");
        ClockBackend& clock = *backend;
        std::vector<double> times;
        keyTimes.times = &times;
        resetGameState();
        Machine::Options options;
        options.dataDir = testing::kTestDataDir;
        if (plan) watchAgain(std::move(backend), options, *plan, nullptr, playTimingKeys);
        return clock.shown;
    };
    std::vector<Shown> kept = watch(second).shown;
    ASSERT_GT(kept.size(), 2u);
    EXPECT_EQ(watchLink(link), kept);
    // Without the state the keys deal another game.
    std::string withoutMenu = link.substr(0, link.find("&menu=")) + "&watch";
    EXPECT_NE(watchLink(withoutMenu), kept);
}

// The program itself: a kept game watched headless with --replay ends on the
// screen the game ended on, as the same keys and time typed by --keys do.
TEST(ReplayOption, TheLastScreenshotIsTheGamesOwn) {
    const testing::FinishedGame& win = testing::finishedGames()[0];
    TempFolder data;
    std::string history = data.path() + "/skelvandrium/history";
    playOriginal(history, win.script.keys(), *parseTimeOfDay(win.script.time));
    auto screenshot = [&](std::vector<std::string> args, const std::string& name) {
        std::string file = data.path() + "/" + name;
        args.insert(args.begin(), SKEL_GAME_BINARY);
        args.insert(args.end(), {"--headless", "--screenshot", file});
        testing::SpawnRequest request;
        request.argv = args;
        request.env = {"XDG_DATA_HOME=" + data.path()};
        pid_t child = testing::spawnChild(request);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string played =
        screenshot({"--keys", win.script.keys(), "--time", win.script.time}, "played.png");
    std::string watched = screenshot({"--replay", "1"}, "watched.png");
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(watched, played);
    EXPECT_EQ(readHistory(history).size(), 1u);
}

}  // namespace
}  // namespace skel
