// The history of finished games and its figures: whole games with known ends
// played in-process by a player's run keep one entry each with the right
// figures, the statistics add them up, and an entry that cannot be read is
// set aside alone.

#include "comforts/game_history.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "comforts/game_stats.h"
#include "comforts/history_keeper.h"
#include "host/headless/headless_backend.h"
#include "host/run_options.h"
#include "pc/machine.h"
#include "state/game_state.h"
#include "tests/support/case_name.h"
#include "tests/support/finished_games.h"
#include "tests/support/headless_machine.h"

namespace skel {
namespace {

namespace fs = std::filesystem;

// Each instance owns one path, made unique by the process id and a running count. It never creates
// the folder, so a folder found there later was made by the code under test, which
// AGameLeftUnfinishedIsNotKept relies on.
class TempFolder {
  public:
    TempFolder()
        : path_(fs::temp_directory_path() /
                ("skel-history-" + std::to_string(::getpid()) + "-" + std::to_string(++made_))) {
        // Leftovers of an earlier process that had the same id would otherwise add to the entries
        // the tests count.
        fs::remove_all(path_);
    }
    // Runs too when a failed ASSERT returns from the test early, so no kept games stay behind on
    // the disk.
    ~TempFolder() { fs::remove_all(path_); }
    std::string path() const { return path_.string(); }

  private:
    // Shared by the instances and raised before use, so the first path ends in -1 and two folders
    // alive in one process differ.
    static inline int made_ = 0;
    fs::path path_;
};

// Plays the script as a player's run would, its history kept in the folder.
void playKept(const std::string& folder, const std::string& keys, const std::string& time) {
    // Declared before the game runs and alive until the helper returns, so the keeper outlasts the
    // run it is attached to.
    HistoryKeeper keeper(folder, "9.9.9");
    std::string error;
    std::optional<std::vector<Burst>> script = parseKeyScript(keys, error);
    // A fatal failure returns from this helper alone, not from the test that called it. The caller
    // goes on and then fails at its own look at the history.
    ASSERT_TRUE(script) << error;
    testing::TestMachine().typing(*script).startingAt(*parseTimeOfDay(time)).install();
    // Some tests play several scripts in one process and the game state is global, so each run
    // must start from a reset state.
    resetGameState();
    // Has to follow the install above, since machine() must already be the machine this script
    // plays on, and has to come before runGame so that the keeper sees the game from its start.
    keeper.attach(machine());
    EXPECT_EQ(runGame(), 0);
}

// Holds nothing of its own; it only hands one finished game to each case.
class FinishedGameKept : public ::testing::TestWithParam<testing::FinishedGame> {};

TEST_P(FinishedGameKept, AsOneEntryWithItsFigures) {
    const testing::FinishedGame& game = GetParam();
    TempFolder folder;
    playKept(folder.path(), game.script.keys(), game.script.time);
    std::vector<HistoryEntry> history = readHistory(folder.path());
    // Fatal because the next line indexes the list, which would be out of range if no entry was
    // kept.
    ASSERT_EQ(history.size(), 1u);
    const HistoryEntry& entry = history[0];
    EXPECT_EQ(outcomeName(entry.outcome), game.result);
    EXPECT_EQ(entry.rounds, game.rounds);
    EXPECT_EQ(entry.playerTotal, game.yourTotal);
    EXPECT_EQ(entry.computerTotal, game.computerTotal);
    // The entry holds its keys one by one, so they are turned back into script text before being
    // compared with the script that was typed.
    EXPECT_EQ(keyScriptOf(entry.keys), game.script.keys());
    // The two lists run side by side: one time for each key, at the same index.
    EXPECT_EQ(entry.keyMs.size(), entry.keys.size());
    EXPECT_EQ(entry.timesOfDay.front(), *parseTimeOfDay(game.script.time));
    EXPECT_EQ(entry.gamesBefore, 0);
}

// Other tests pick from the same list by position: 0 is the win, 1 the loss and 3 the quit game.
// Reordering the list breaks them.
INSTANTIATE_TEST_SUITE_P(Finished, FinishedGameKept, ::testing::ValuesIn(testing::finishedGames()),
                         testing::CaseNamed{});

// Two games in one run: the second's entry replays from start-up, so it holds
// the first game's keys too and says one game came before it.
// The second game's keys start at the menu it was begun at, with the state
// the game held there (the first game moved the random numbers on).
TEST(GameHistory, TheSecondGameOfARunKeepsItsKeysFromTheMenuAndTheStateThere) {
    const testing::FinishedGame& loss = testing::finishedGames()[1];
    const testing::FinishedGame& quit = testing::finishedGames()[3];
    TempFolder folder;
    // Cuts just the first character, so the rest still begins with its space: "2 d q" gives " d
    // q". Putting "2" in front gives the whole script again, both for the typing below and for the
    // expected keys.
    std::string secondGame = quit.script.keys().substr(1);  // the menu's 2 and on
    playKept(folder.path(), loss.script.keys() + " 2" + secondGame, loss.script.time);
    std::vector<HistoryEntry> history = readHistory(folder.path());
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].outcome, Outcome::Loss);
    EXPECT_EQ(history[1].outcome, Outcome::Quit);
    // Stays 0 although a game was played before it in the run, because these keys begin at the
    // second game's own menu and no earlier game has to be replayed to reach it.
    EXPECT_EQ(history[1].gamesBefore, 0);
    EXPECT_EQ(keyScriptOf(history[1].keys), "2" + secondGame);
    // Both entries carry the same clock readings, as they come from one run.
    EXPECT_EQ(history[1].timesOfDay, history[0].timesOfDay);
    ASSERT_FALSE(history[1].menu.empty());
    EXPECT_NE(history[1].menu, history[0].menu);
}

// A run that ends in the middle of a game keeps nothing: the kept game of
// the window continues it.
TEST(GameHistory, AGameLeftUnfinishedIsNotKept) {
    const testing::FinishedGame& win = testing::finishedGames()[0];
    TempFolder folder;
    std::string keys = win.script.keys();
    // The cut falls on the first space from the middle on, so no key name is split. In "2 Enter d
    // q", 11 characters long, the search starts at 5, finds the space at 7 and leaves "2 Enter".
    playKept(folder.path(), keys.substr(0, keys.find(' ', keys.size() / 2)), win.script.time);
    EXPECT_TRUE(readHistory(folder.path()).empty());
    // Stronger than an empty history: the keeper must not even have made the folder.
    EXPECT_FALSE(fs::exists(folder.path()));
}

// The values are ones a careless encoding would lose: a fractional time, a key whose first byte is
// NUL, and a menu text that starts with the largest unsigned 64-bit number. The NUL key is built
// with its length, since a plain literal would end at the NUL and give an empty string.
TEST(GameHistory, AnEntryReadsBackAsItWasWritten) {
    HistoryEntry entry{.endedAt = "2027-01-02T01:02:03Z",
                       .rounds = 4,
                       .playerTotal = 88,
                       .computerTotal = 101,
                       .outcome = Outcome::Win,
                       .timesOfDay = {43200, 43200, 43200},
                       .keys = {"2", "\r", "+", "d", std::string("\0M", 2)},
                       .keyMs = {0, 10.5, 20, 30, 4000},
                       .gamesBefore = 2,
                       .version = "1.2.3",
                       .menu = "18446744073709551615 0 8 2 1"};
    std::string why;
    std::optional<HistoryEntry> back = decodeHistoryEntry(encodeHistoryEntry(entry), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, entry);
}

// Every way a file can be wrong: the entry is damaged, whatever the rest.
TEST(GameHistory, ADamagedEntryIsSetAsideAloneAndTheOthersRead) {
    // They range from text that does not parse to well-formed JSON whose fields disagree, such as
    // the two keys of "2 d" beside a single time.
    const std::vector<std::pair<const char*, std::string>> damages = {
        {"cut short", "{\"format\":1,\"ended\":\"2027-01-0"},
        {"not JSON", "hello"},
        {"a field of the wrong kind", "{\"format\":1,\"ended\":3}"},
        {"an unknown result", R"({"format":1,"ended":"x","rounds":1,"yourTotal":1,)"
                              R"("computerTotal":2,"result":"maybe","timesOfDay":[1],)"
                              R"("keys":"2","keyMs":[0],"gamesBefore":0,"version":"v"})"},
        {"keys without their times",
         R"({"format":1,"ended":"x","rounds":1,"yourTotal":1,"computerTotal":2,)"
         R"("result":"win","timesOfDay":[1],"keys":"2 d","keyMs":[0],"gamesBefore":0,)"
         R"("version":"v"})"},
        {"a bad key name", R"({"format":1,"ended":"x","rounds":1,"yourTotal":1,)"
                           R"("computerTotal":2,"result":"win","timesOfDay":[1],)"
                           R"("keys":"Nokey","keyMs":[0],"gamesBefore":0,"version":"v"})"},
    };
    for (const auto& [name, text] : damages) {
        SCOPED_TRACE(name);
        // A new folder for each damage, so the file set aside for one is not counted for the next.
        TempFolder folder;
        HistoryEntry good{.endedAt = "2027-01-01T00:00:00Z",
                          .rounds = 2,
                          .playerTotal = 50,
                          .computerTotal = 120,
                          .outcome = Outcome::Win,
                          .timesOfDay = {1},
                          .keys = {"2"},
                          .keyMs = {0},
                          .gamesBefore = 0,
                          .version = "v",
                          .menu = ""};
        std::string error;
        ASSERT_TRUE(keepInHistory(folder.path(), good, error)) << error;
        good.endedAt = "2027-01-03T00:00:00Z";
        ASSERT_TRUE(keepInHistory(folder.path(), good, error)) << error;
        // Dated between the two good entries, so reading has to carry on past the damaged one to
        // reach a count of 2.
        std::string damaged = folder.path() + "/game-20270102T000000Z-1-001.json";
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the history is read.
        std::ofstream(damaged) << text;
        ::testing::internal::CaptureStderr();
        std::vector<HistoryEntry> history = readHistory(folder.path());
        std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(history.size(), 2u);
        EXPECT_FALSE(fs::exists(damaged));
        std::vector<std::string> aside;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            // rfind with position 0 tests for a prefix, which leaves open what follows ".bad" in
            // the new name.
            if (file.path().string().rfind(damaged + ".bad", 0) == 0) {
                aside.push_back(file.path().string());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream kept(aside.front());
        // Setting aside renames without altering: the player's damaged text is still there byte
        // for byte.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
        // One newline means one line told for the one damaged file.
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(told.find("set aside as"), std::string::npos) << told;
        // Once set aside it is no longer read, or told of.
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(readHistory(folder.path()).size(), 2u);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

// Builds an entry where only the outcome, rounds and totals vary. The single key has its single
// time, so the entry can also be written and read back; the end time is the same for each call,
// and a test that needs an order sets its own.
HistoryEntry game(Outcome outcome, int rounds, int yours, int computers) {
    return HistoryEntry{.endedAt = "2027-01-01T00:00:00Z",
                        .rounds = rounds,
                        .playerTotal = yours,
                        .computerTotal = computers,
                        .outcome = outcome,
                        .timesOfDay = {1},
                        .keys = {"2"},
                        .keyMs = {0},
                        .gamesBefore = 0,
                        .version = "v",
                        .menu = ""};
}

// The finished games' entries, as the keeper wrote them, add up by hand:
// 3 + 1 + 3 rounds, 59 + 220 + 102 of yours, 154 + 16 + 102 of the
// computer's; the quit game counts as played only.
TEST(GameStats, TheKeptGamesAddUp) {
    TempFolder folder;
    for (const testing::FinishedGame& finished : testing::finishedGames()) {
        playKept(folder.path(), finished.script.keys(), finished.script.time);
    }
    GameStats stats = statsOf(readHistory(folder.path()));
    EXPECT_EQ(stats.games, 4);
    EXPECT_EQ(stats.wins, 1);
    EXPECT_EQ(stats.losses, 1);
    EXPECT_EQ(stats.draws, 1);
    EXPECT_EQ(stats.quits, 1);
    // The quit game is left out of the divisor: 1 win in 3 finished games, not in 4.
    EXPECT_DOUBLE_EQ(*stats.winRate, 1.0 / 3);
    // Fewer points are better here, so the best total is the lowest, 59, and the worst the
    // highest, 220.
    EXPECT_EQ(*stats.bestTotal, 59);
    EXPECT_EQ(*stats.worstTotal, 220);
    EXPECT_EQ(stats.longestWinningStreak, 1);
    // Points are divided by the rounds of the finished games together, 381 / 7, and not averaged
    // game by game.
    EXPECT_DOUBLE_EQ(*stats.yourPointsPerRound, (59.0 + 220 + 102) / 7);
    EXPECT_DOUBLE_EQ(*stats.computerPointsPerRound, (154.0 + 16 + 102) / 7);
    EXPECT_DOUBLE_EQ(*stats.roundsPerGame, 7.0 / 3);
}

struct StreakCase {
    const char* name;
    std::vector<Outcome> outcomes;
    int longest;
};

// A streak ends at whatever is not a win, and the longest one counts, not the latest. Win, Win,
// Quit, Win, Win gives 2; skipping over the quit would give 4.
TEST(GameStats, TheLongestWinningStreakIsBrokenByAnyOtherEnd) {
    using enum Outcome;
    const std::vector<StreakCase> cases = {
        {"none kept", {}, 0},
        {"no win", {Loss, Draw, Quit}, 0},
        {"one win", {Loss, Win, Loss}, 1},
        {"the later run longer", {Win, Win, Loss, Win, Win, Win}, 3},
        {"the earlier run longer", {Win, Win, Win, Draw, Win}, 3},
        {"a quit breaks it", {Win, Win, Quit, Win, Win}, 2},
        {"all won", {Win, Win, Win, Win}, 4},
    };
    for (const StreakCase& c : cases) {
        std::vector<HistoryEntry> games;
        // Equal totals throughout, so the streak can only come from the outcome field.
        for (Outcome outcome : c.outcomes) games.push_back(game(outcome, 1, 100, 100));
        EXPECT_EQ(statsOf(games).longestWinningStreak, c.longest) << c.name;
    }
}

// With nothing but a quit game there is nothing to divide by, so the figures are left empty
// instead of being 0. The JSON still has their names, with null as the value: at() would throw if
// a name were missing.
TEST(GameStats, NoFinishedGameHasNoRateOrTotals) {
    GameStats stats = statsOf({game(Outcome::Quit, 2, 40, 30)});
    EXPECT_EQ(stats.games, 1);
    EXPECT_FALSE(stats.winRate);
    EXPECT_FALSE(stats.bestTotal);
    EXPECT_FALSE(stats.yourPointsPerRound);
    nlohmann::json json = nlohmann::json::parse(statsJson(stats));
    EXPECT_TRUE(json.at("winRate").is_null());
    EXPECT_TRUE(json.at("bestTotal").is_null());
    EXPECT_EQ(json.at("quits"), 1);
}

// By hand: 59 + 220 + 130 is 409 points in 8 rounds, 51.125, shown as 51.1; the computer's 300 in
// 8 give 37.5; 1 win in 3 shows as 33%. The JSON keeps the unrounded values.
TEST(GameStats, TheTableAndTheJsonSayTheSameFigures) {
    std::vector<HistoryEntry> games = {game(Outcome::Win, 3, 59, 154),
                                       game(Outcome::Loss, 1, 220, 16),
                                       game(Outcome::Draw, 4, 130, 130)};
    GameStats stats = statsOf(games);
    std::string table = statsTable(stats, games);
    for (const char* line :
         {"  Games played               3\n", "  Won                        1\n",
          "  Drawn                      1\n", "  Win rate                   33%\n",
          "  Best total                 59\n", "  Worst total                220\n",
          "  Your points a round        51.1\n", "  Computer's points a round  37.5\n"}) {
        // The expected lines include their newline, so a figure with further digits after it does
        // not pass.
        EXPECT_NE(table.find(line), std::string::npos) << line << table;
    }
    EXPECT_NE(table.find("     3  2027-01-01 00:00        4   130       130  drawn\n"),
              std::string::npos)
        << table;
    nlohmann::json json = nlohmann::json::parse(statsJson(stats));
    EXPECT_EQ(json.at("games"), 3);
    EXPECT_EQ(json.at("draws"), 1);
    EXPECT_NEAR(json.at("winRate").get<double>(), 1.0 / 3, 1e-9);
    EXPECT_EQ(json.at("worstTotal"), 220);
    EXPECT_NEAR(json.at("yourPointsPerRound").get<double>(), 409.0 / 8, 1e-9);
}

}  // namespace
}  // namespace skel

namespace skel {
namespace {

// The window's panel: the same figures in short lines, the newest game first.
TEST(GameStats, ThePanelsLinesAreShortAndNewestFirst) {
    std::vector<HistoryEntry> games;
    for (Outcome outcome : {Outcome::Win, Outcome::Loss, Outcome::Draw}) {
        games.push_back(
            HistoryEntry{.endedAt = "2027-01-0" + std::to_string(games.size() + 1) + "T00:00:00Z",
                         .rounds = 2,
                         .playerTotal = 100 + static_cast<int>(games.size()),
                         .computerTotal = 120,
                         .outcome = outcome,
                         .timesOfDay = {1},
                         .keys = {"2"},
                         .keyMs = {0},
                         .gamesBefore = 0,
                         .version = "v",
                         .menu = ""});
    }
    // The 2 limits the games listed, not the figures, which still cover all three.
    std::vector<std::string> rows = statsPanelRows(statsOf(games), games, 2);
    for (const std::string& row : rows) EXPECT_LE(row.size(), 36u) << row;
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "Games 3: won 1, lost 1");
    EXPECT_EQ(rows[2], "Win rate 33%");
    EXPECT_EQ(rows[3], "Best total 100, worst 102");
    // The listed games follow eight rows of figures. Each keeps its number in the whole history,
    // so the newest of three is 3, and game 1 falls outside the limit.
    EXPECT_EQ(rows[8], "3. 2027-01-03 drawn 102-120");
    EXPECT_EQ(rows[9], "2. 2027-01-02 lost 101-120");
}

}  // namespace
}  // namespace skel

namespace skel {
namespace {

// What a game just ended is looked for among: the latest files only.
TEST(GameHistory, TheLatestAreReadWithoutTheRest) {
    TempFolder folder;
    for (const char* ended :
         {"2027-01-01T00:00:00Z", "2027-01-02T00:00:00Z", "2027-01-03T00:00:00Z"}) {
        HistoryEntry entry = game(Outcome::Win, 1, 50, 120);
        entry.endedAt = ended;
        std::string error;
        ASSERT_TRUE(keepInHistory(folder.path(), entry, error)) << error;
    }
    std::vector<HistoryEntry> latest = readLatestHistory(folder.path(), 2);
    ASSERT_EQ(latest.size(), 2u);
    // Of the latest two the older comes first, the opposite of the panel's order.
    EXPECT_EQ(latest[0].endedAt, "2027-01-02T00:00:00Z");
    EXPECT_EQ(latest[1].endedAt, "2027-01-03T00:00:00Z");
    // Reading the latest leaves the older file in place for a full read.
    EXPECT_EQ(readHistory(folder.path()).size(), 3u);
}

}  // namespace
}  // namespace skel
