// Whole games, played to their result: in-process by a player that reads the
// game state and varies its play, and through the harness by a fixed key
// script whose trace is read back. After every key the checker compares the
// game with what the rules make of that key.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/game_checker.h"
#include "tests/support/game_process.h"
#include "tests/support/whole_game_scripts.h"

namespace skel {
namespace {

using testing::GameChecker;
using testing::GameStats;

// A player with a style of its own for each game: how often it draws though
// it could lay, tries a card that does not match, fiddles with the options,
// and whether it quits on the way.
class RandomPlayer {
  public:
    enum class Quit { Never, DuringATurn, AtAPrompt };

    explicit RandomPlayer(unsigned seed) : rng_(seed) {
        skilled_ = chance(60);
        int plan = below(10);
        quit_ = plan == 0 ? Quit::DuringATurn : plan == 1 ? Quit::AtAPrompt : Quit::Never;
        quitAfterKeys_ = 30 + below(200);
    }

    // A quit question that follows the prompt for another round is the one
    // asked after the round.
    std::string choose(Prompt prompt) {
        ++keys_;
        if (prompt == Prompt::AnotherRound) roundOver_ = true;
        if (prompt == Prompt::Turn || prompt == Prompt::Suit) roundOver_ = false;
        switch (prompt) {
            case Prompt::Turn:
                return turnKey();
            case Prompt::Suit:
                return suitKey();
            case Prompt::Quit:
                if (chance(10)) return roundOver_ ? "Enter" : "x";
                if (quitting_) return pick({"y", "Y"});
                return pick({"n", "N"});
            case Prompt::Delay:
                return pick({"1", "3", "5", "9", "0", "x"});
            case Prompt::AnotherRound:
                if (quit_ == Quit::AtAPrompt && keys_ > quitAfterKeys_) {
                    quitting_ = true;
                    return "q";
                }
                if (chance(8)) return pick({"q", "Q"});
                return pick({"Enter", "Space", "x", "Right"});
            default:
                return pick({"Enter", "Space", "x", "d", "Right", "7"});
        }
    }

  private:
    bool chance(int percent) { return below(100) < percent; }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string pick(std::initializer_list<const char*> keys) {
        return *(keys.begin() + below(static_cast<int>(keys.size())));
    }

    static int value(int id) { return gs.cardValue[id]; }
    static int suit(int id) { return suitNumber(gs.cardSuit[id]); }
    static bool playable(int id) {
        return value(id) == 8 || value(id) == value(gs.topCard) ||
               gs.cardSuit[id] == gs.suitToMatch;
    }

    std::string turnKey() {
        const int count = gs.playerCount;
        if (target_ == 0 || target_ > count) {
            if (quit_ == Quit::DuringATurn && keys_ > quitAfterKeys_) {
                quitting_ = true;
                return pick({"q", "Q"});
            }
            const int r = below(100);
            if (r < 2) return pick({"x", "Up", "Space", "Tab", "F1", "5", "Home"});
            if (r < 3) return pick({"s", "S"});
            if (r < 4) return pick({"q", "Q"});
            if (r < 5) return pick({"p", "P"});
            std::vector<int> plain;
            std::vector<int> eights;
            for (int p = 1; p <= count; ++p) {
                int id = gs.playerHand[p];
                if (!playable(id)) continue;
                (value(id) == 8 ? eights : plain).push_back(p);
            }
            if (plain.empty() && eights.empty()) return pick({"d", "d", "D"});
            if (r < 12) return pick({"d", "D"});
            if (r < 20) {
                target_ = 1 + below(count);
            } else if (skilled_) {
                target_ = !plain.empty() ? plain.front() : eights.front();
            } else {
                plain.insert(plain.end(), eights.begin(), eights.end());
                target_ = plain[static_cast<std::size_t>(below(static_cast<int>(plain.size())))];
            }
        }
        const int position = handPositionUnderCursor(gs.cursorX, gs.cursorY);
        if (position == target_) {
            target_ = 0;
            return "Enter";
        }
        const int forward = (target_ - position + count) % count;
        if (forward <= count - forward) return pick({"Right", "6"});
        return pick({"Left", "4"});
    }

    std::string suitKey() {
        if (chance(5)) return pick({"d", "q", "s", "x", "h", "p"});
        if (suitTarget_ == 0) {
            if (skilled_) {
                // The suit held most often among the cards that stay.
                int counts[5] = {};
                for (int p = 1; p <= gs.playerCount + 1; ++p) {
                    if (p != gs.handPos) ++counts[suit(gs.playerHand[p])];
                }
                suitTarget_ = static_cast<int>(std::max_element(counts + 1, counts + 5) - counts);
            } else {
                suitTarget_ = 1 + below(4);
            }
        }
        if (suitNumber(gs.suitToMatch) == suitTarget_) {
            suitTarget_ = 0;
            return "Enter";
        }
        return pick({"Right", "6", "Left", "4"});
    }

    std::mt19937 rng_;
    bool skilled_ = false;
    Quit quit_ = Quit::Never;
    bool quitting_ = false;
    bool roundOver_ = false;
    int keys_ = 0;
    int quitAfterKeys_ = 0;
    int target_ = 0;
    int suitTarget_ = 0;
};

// Plays games one after the other on one machine, started at the given
// second of the day, and checks every wait of them.
GameStats playCheckedGames(int secondOfDay, unsigned seed, int games) {
    constexpr int kKeyLimit = 5000;
    testing::FakeBackend& backend = testing::installTestMachine(secondOfDay);
    GameChecker checker("start second " + std::to_string(secondOfDay), false);
    std::string typed;
    RandomPlayer* player = nullptr;
    int keysThisGame = 0;
    backend.keySource = [&]() -> std::optional<std::vector<std::string>> {
        checker.step(typed, testing::snapshotOfGame());
        if (checker.failed() || ++keysThisGame > kKeyLimit) return std::nullopt;
        typed = player->choose(machine().prompt());
        return std::vector<std::string>{testing::keyText(typed)};
    };
    for (int game = 0; game < games && !checker.failed(); ++game) {
        RandomPlayer thisGame(seed * 31 + static_cast<unsigned>(game));
        player = &thisGame;
        typed.clear();
        keysThisGame = 0;
        checker.expectNewGame(testing::stateFromGame());
        if (!testing::runUntilWait(playGame)) {
            if (!checker.failed()) ADD_FAILURE() << "a game went on past " << kKeyLimit << " keys";
            break;
        }
        checker.gameReturned(typed);
    }
    return checker.stats();
}

void printStats(const char* title, const GameStats& s) {
    std::cout << title << ": " << s.games << " games, " << s.rounds << " rounds, " << s.keys
              << " keys; player: " << s.playerLays << " lays, " << s.playerEights << " eights, "
              << s.refusals << " refused, " << s.playerDraws << " draws, " << s.playerPasses
              << " passes, out " << s.playerOut << "; computer: " << s.computerLays << " lays, "
              << s.computerEights << " eights, " << s.computerDraws << " draws, "
              << s.computerPasses << " passes, out " << s.computerOut << "; both passed "
              << s.bothPassed << "; results: " << s.youWin << " won, " << s.computerWins
              << " lost, " << s.drawnGames << " drawn; quits " << s.quits << ", sound toggles "
              << s.soundToggles << ", silent tunes " << s.silentTones << "\n";
}

TEST(WholeGames, InProcessGamesKeepTheRulesAfterEveryKey) {
    GameStats total;
    for (int run = 0; run < 20; ++run) {
        // Start times spread over the day, each a different seed.
        const int second = (run * 2399 + 17) % 86400;
        total += playCheckedGames(second, static_cast<unsigned>(run + 1), 2);
        if (HasFailure()) break;
    }
    printStats("in-process", total);
    // The games must have met every case the checker follows, or passing
    // would say little.
    EXPECT_EQ(total.games, 40);
    EXPECT_GT(total.refusals, 0);
    EXPECT_GT(total.playerEights, 0);
    EXPECT_GT(total.computerEights, 0);
    EXPECT_GT(total.playerPasses, 0);
    EXPECT_GT(total.computerPasses, 0);
    EXPECT_GT(total.bothPassed, 0);
    EXPECT_GT(total.playerOut, 0);
    EXPECT_GT(total.computerOut, 0);
    EXPECT_GT(total.youWin, 0);
    EXPECT_GT(total.computerWins, 0);
    EXPECT_GT(total.quits, 0);
    EXPECT_GT(total.soundToggles, 0);
    EXPECT_GT(total.silentTones, 0);
}

// The real program, headless, with key scripts that need no state; each
// trace is read back record by record.
class HarnessTraces : public ::testing::TestWithParam<testing::WholeGameScript> {};

TEST_P(HarnessTraces, KeepTheRulesBetweenRecords) {
    const testing::WholeGameScript& script = GetParam();
    auto run = testing::playHeadless(script.keys(), script.time);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.trace.size(), static_cast<std::size_t>(script.bursts) + 1);
    GameChecker checker(std::string("trace at ") + script.time, true);
    checker.startAtMenu(testing::snapshotOfTrace(run.trace.front()));
    for (std::size_t i = 0; i + 1 < run.trace.size() && !checker.failed(); ++i) {
        checker.step(run.trace[i].at("key").get<std::string>(),
                     testing::snapshotOfTrace(run.trace[i + 1]));
    }
    EXPECT_TRUE(run.trace.back().at("key").is_null());
    EXPECT_GE(checker.stats().games, 1) << "no game was finished";
    printStats(script.name, checker.stats());
}

INSTANTIATE_TEST_SUITE_P(WholeGames, HarnessTraces,
                         ::testing::ValuesIn(testing::wholeGameScripts()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace skel
