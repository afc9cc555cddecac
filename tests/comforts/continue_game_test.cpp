// A game kept by one run and continued by the next, in-process: the second
// run ends where one run of all the keys ends, and a kept record that cannot
// be continued is set aside with one line, a new game starting instead.

#include "comforts/continue_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "host/game_record.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "state/game_state.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_backend.h"

namespace skel {
namespace {

const std::string kVersion = "9.9.9";
const std::string kRight{keys::kRight};
const std::string kLeft{keys::kLeft};

class MemoryStore final : public RecordStore {
  public:
    std::optional<std::string> text;
    std::vector<std::string> setAsideTexts;
    int writes = 0;

    std::string where() const override { return "memory"; }

    std::optional<std::string> read(std::string& why) override {
        why.clear();
        return text;
    }
    bool write(std::string_view bytes, std::string& /*error*/) override {
        text = std::string(bytes);
        ++writes;
        return true;
    }
    void remove() override { text.reset(); }
    std::string setAside(std::string& /*error*/) override {
        setAsideTexts.push_back(*text);
        text.reset();
        return "aside-" + std::to_string(setAsideTexts.size());
    }
};

struct RunSeen {
    std::vector<std::string> screen;
    std::vector<std::uint8_t> pixels;
    Prompt firstPrompt = Prompt::None;
    Prompt lastPrompt = Prompt::None;
    std::string errors;
    int afterReplayLeftCalls = 0;
};

// One run in a window as far as the game can tell (the backend is not
// headless), typing a key at each wait until the keys run out and then
// closing the window. The clock starts at startSecond unless a record says
// what it read.
RunSeen playRun(MemoryStore& store, const std::vector<std::string>& keys, int startSecond,
                bool startAfresh = false) {
    auto backend = std::make_unique<testing::FakeBackend>();
    for (const std::string& key : keys) backend->bursts.push_back({key});
    testing::FakeBackend& fake = *backend;
    RunSeen seen;
    fake.onWait = [&](KeySink& sink) {
        if (fake.waits == 1) seen.firstPrompt = machine().prompt();
        if (fake.bursts.empty()) {
            seen.lastPrompt = machine().prompt();
            seen.screen = machine().screen().asText();
            seen.pixels.assign(machine().screen().pixels().begin(),
                               machine().screen().pixels().end());
            sink.quitRequested();
        }
    };
    Machine::Options options;
    options.startSecondOfDay = startSecond;
    options.dataDir = SKEL_BINARY_DIR "/data";
    resetGameState();
    ::testing::internal::CaptureStderr();
    int status =
        runKeptGame(std::move(backend), options,
                    KeepOptions{.store = &store,
                                .startAfresh = startAfresh,
                                .version = kVersion,
                                .observer = nullptr,
                                .afterReplayLeft = [&seen](bool) { ++seen.afterReplayLeftCalls; }},
                    runGame);
    seen.errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    return seen;
}

constexpr int kNoon = 12 * 3600;
constexpr int kEvening = 19 * 3600 + 17 * 60 + 5;

struct SplitCase {
    std::string name;
    std::vector<std::string> before;  // typed by the first run
    std::vector<std::string> after;   // typed by the second
    bool kept;                        // whether the first run leaves a game
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class ContinueGame : public ::testing::TestWithParam<SplitCase> {};

// The second run starts at another time of day: a continued game deals from
// the time its record read, a new one from its own.
TEST_P(ContinueGame, TheSecondRunEndsWhereOneRunOfAllTheKeysEnds) {
    const SplitCase& c = GetParam();
    MemoryStore store;
    playRun(store, c.before, kNoon);
    ASSERT_EQ(store.text.has_value(), c.kept);
    RunSeen continued = playRun(store, c.after, kEvening);
    EXPECT_EQ(continued.errors, "");
    EXPECT_TRUE(store.setAsideTexts.empty());

    std::vector<std::string> all = c.before;
    if (c.kept) {
        all.insert(all.end(), c.after.begin(), c.after.end());
    }
    MemoryStore fresh;
    RunSeen once = c.kept ? playRun(fresh, all, kNoon) : playRun(fresh, c.after, kEvening);
    EXPECT_EQ(continued.screen, once.screen);
    EXPECT_TRUE(continued.pixels == once.pixels);
    EXPECT_EQ(continued.lastPrompt, once.lastPrompt);
    EXPECT_EQ(store.text.has_value(), fresh.text.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Splits, ContinueGame,
    ::testing::Values(
        SplitCase{"mid turn", {"2", kRight, kRight, "d"}, {kLeft, "\r", kRight}, true},
        SplitCase{"sound off and a longer pause carry over",
                  {"2", "s", "p", "7"},
                  {"d", kRight, "\r"},
                  true},
        SplitCase{"at the quit question", {"2", kRight, "q"}, {"n", "d"}, true},
        SplitCase{"at the help screen", {"2", "h"}, {"x", kRight}, true},
        SplitCase{"quit to the menu keeps nothing", {"2", "d", "q", "y"}, {"2", kRight}, false},
        SplitCase{"the rules keep nothing", {"1"}, {"x", "2"}, false},
        SplitCase{"a game begun after one quit, with its sound, delay and deck",
                  {"2", "s", "p", "3", "d", "q", "y", "1", "x", "x", "x", "x", "2", kRight, "d"},
                  {kLeft, "\r", "d"},
                  true}),
    testing::CaseNamed{});

// The text of a kept record of a game in progress.
std::string goodRecord() {
    MemoryStore store;
    playRun(store, {"2", kRight, "d"}, kNoon);
    EXPECT_TRUE(store.text.has_value());
    return store.text.value_or("");
}

std::string reencoded(const std::string& text, const std::string& version,
                      const std::string& fingerprint, std::vector<std::string> keys) {
    std::string why;
    std::optional<GameRecord> record = decodeGameRecord(text, kVersion, why);
    EXPECT_TRUE(record.has_value()) << why;
    if (!record) return "";
    if (!fingerprint.empty()) record->dataFingerprint = fingerprint;
    if (!keys.empty()) record->keys = std::move(keys);
    return encodeGameRecord(*record, version);
}

struct BadCase {
    std::string name;
    std::string (*make)(const std::string& good);
    std::string reason;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadRecord : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecord, IsSetAsideWithOneLineAndANewGameStarts) {
    const BadCase& c = GetParam();
    const std::string bad = c.make(goodRecord());
    MemoryStore store;
    store.text = bad;
    RunSeen run = playRun(store, {"2"}, kEvening);

    ASSERT_EQ(store.setAsideTexts.size(), 1u);
    EXPECT_EQ(store.setAsideTexts[0], bad);
    EXPECT_NE(run.errors.find("(" + c.reason + ")"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("set aside as aside-1"), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.firstPrompt, Prompt::Menu);
    EXPECT_EQ(run.afterReplayLeftCalls, c.reason == "it does not replay to a wait" ? 1 : 0);

    MemoryStore fresh;
    RunSeen once = playRun(fresh, {"2"}, kEvening);
    EXPECT_EQ(run.screen, once.screen);
    EXPECT_TRUE(run.pixels == once.pixels);
    // The new game is kept in place of the bad record.
    EXPECT_EQ(store.text, fresh.text);
}

INSTANTIATE_TEST_SUITE_P(
    Records, BadRecord,
    ::testing::Values(
        BadCase{"empty", [](const std::string&) { return std::string(); }, "empty"},
        BadCase{"not a record", [](const std::string&) { return std::string("2 d\n"); },
                "not a game record"},
        BadCase{"cut short in the keys",
                [](const std::string& good) { return good.substr(0, good.find("\nkeys") + 7); },
                "cut short"},
        BadCase{"cut short in the check",
                [](const std::string& good) { return good.substr(0, good.size() - 3); },
                "cut short"},
        BadCase{"a changed key",
                [](const std::string& good) {
                    std::string changed = good;
                    changed[changed.find("\nkeys 2") + 6] = '1';
                    return changed;
                },
                "damaged"},
        BadCase{"a changed time",
                [](const std::string& good) {
                    std::string changed = good;
                    changed[changed.find("\ntimes ") + 7] ^= 1;
                    return changed;
                },
                "damaged"},
        BadCase{"another version",
                [](const std::string& good) { return reencoded(good, "0.0.1", "", {}); },
                "made by version 0.0.1"},
        BadCase{"a data file that differs",
                [](const std::string& good) {
                    return reencoded(good, kVersion, "0123456789abcdef", {});
                },
                "made with another data file"},
        BadCase{"keys that leave the game",
                [](const std::string& good) { return reencoded(good, kVersion, "", {"3"}); },
                "it does not replay to a wait"}),
    testing::CaseNamed{});

// Every key text survives the record, the record's own escape and blanks
// included.
TEST(GameRecordText, KeepsEveryKeyAndTimeAsTheyWere) {
    GameRecord record{.dataFingerprint = fingerprintOf("data"),
                      .menu = "12345 0 8 1 0",
                      .timesOfDay = {0, 86399, 43200},
                      .keys = {"%", " ", std::string("\0\x4D", 2), "\x1b", "\r", "a", "%4d"}};
    std::string why;
    std::optional<GameRecord> back =
        decodeGameRecord(encodeGameRecord(record, kVersion), kVersion, why);
    ASSERT_TRUE(back.has_value()) << why;
    EXPECT_EQ(back->dataFingerprint, record.dataFingerprint);
    EXPECT_EQ(back->menu, record.menu);
    EXPECT_EQ(back->timesOfDay, record.timesOfDay);
    EXPECT_EQ(back->keys, record.keys);
}

// However long the session, the record holds the keys from the menu where
// its game was begun, and what the game held there.
TEST(KeptGameRecord, StartsAtTheMenuTheGameWasBegunAt) {
    MemoryStore store;
    playRun(store, {"2", "d", "q", "y", "2", "d", "q", "y", "9", "2", kRight, "d"}, kNoon);
    ASSERT_TRUE(store.text.has_value());
    std::string why;
    std::optional<GameRecord> record = decodeGameRecord(*store.text, kVersion, why);
    ASSERT_TRUE(record.has_value()) << why;
    EXPECT_EQ(record->keys, (std::vector<std::string>{"2", kRight, "d"}));
    EXPECT_EQ(record->timesOfDay, (std::vector<int>{kNoon, kNoon, kNoon}));
    EXPECT_FALSE(record->menu.empty());
}

TEST(StartAfresh, DropsTheKeptGameAndStartsAtTheMenu) {
    MemoryStore store;
    store.text = goodRecord();
    RunSeen run = playRun(store, {"x"}, kEvening, /*startAfresh=*/true);
    EXPECT_EQ(run.firstPrompt, Prompt::Menu);
    EXPECT_EQ(run.lastPrompt, Prompt::Menu);
    EXPECT_FALSE(store.text.has_value());
    EXPECT_TRUE(store.setAsideTexts.empty());
    EXPECT_EQ(run.errors, "");
}

// What a run did, in order: a key taken, a frame presented, the record
// written with so many keys.
struct Step {
    enum class Kind { Key, Present, Write } kind;
    std::size_t keys = 0;
};

class OrderedStore final : public RecordStore {
  public:
    explicit OrderedStore(std::vector<Step>& steps) : steps_(steps) {}
    std::optional<std::string> text;
    std::string where() const override { return "memory"; }
    std::optional<std::string> read(std::string& why) override {
        why.clear();
        return text;
    }
    bool write(std::string_view bytes, std::string& error) override {
        std::optional<GameRecord> record = decodeGameRecord(bytes, kVersion, error);
        steps_.push_back({Step::Kind::Write, record ? record->keys.size() : 0});
        text = std::string(bytes);
        return true;
    }
    void remove() override { text.reset(); }
    std::string setAside(std::string& /*error*/) override { return ""; }

  private:
    std::vector<Step>& steps_;
};

class OrderedBackend final : public testing::FakeBackend {
  public:
    explicit OrderedBackend(std::vector<Step>& steps) : steps_(steps) {}
    void present(const Screen& screen) override {
        steps_.push_back({Step::Kind::Present});
        FakeBackend::present(screen);
    }
    void keyTaken() override {
        steps_.push_back({Step::Kind::Key});
        FakeBackend::keyTaken();
    }

  private:
    std::vector<Step>& steps_;
};

// Each key here changes the screen (the deal, then the cursor back and
// forth): its frame is presented before the record with it is written, and
// the run's last key is kept too.
TEST(KeptGameWrite, ComesAfterTheKeysFrame) {
    std::vector<Step> steps;
    OrderedStore store(steps);
    auto backend = std::make_unique<OrderedBackend>(steps);
    const std::vector<std::string> keys = {"2", kRight, kRight, kLeft, kRight, kLeft};
    for (const std::string& key : keys) backend->bursts.push_back({key});
    testing::FakeBackend& fake = *backend;
    fake.onWait = [&](KeySink& sink) {
        if (fake.bursts.empty()) sink.quitRequested();
    };
    Machine::Options options;
    options.startSecondOfDay = kNoon;
    options.dataDir = SKEL_BINARY_DIR "/data";
    resetGameState();
    ASSERT_EQ(runKeptGame(std::move(backend), options,
                          KeepOptions{.store = &store, .version = kVersion}, runGame),
              0);
    std::size_t taken = 0;
    std::size_t presented = 0;  // the keys taken when the last frame was presented
    std::size_t written = 0;
    for (const Step& step : steps) {
        if (step.kind == Step::Kind::Key) ++taken;
        if (step.kind == Step::Kind::Present) presented = taken;
        if (step.kind == Step::Kind::Write) {
            EXPECT_LE(step.keys, presented) << "a record written before the frame of its last key";
            written = step.keys;
        }
    }
    EXPECT_EQ(written, keys.size());
}

}  // namespace
}  // namespace skel
