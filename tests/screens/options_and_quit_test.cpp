// Whole games through the harness: the options are used in the first turn
// and a round is played out by simple rules; then the quit at the round's end
// is answered no and a quit in the next round yes, or the quit at the round's
// end is answered yes. Both bring back the menu.

#include <gtest/gtest.h>

#include <string>

#include "tests/screens/screen_texts.h"
#include "tests/support/game_process.h"
#include "tests/support/prompt_print.h"

namespace skel::shelltest {
namespace {

using skel::testing::GameRun;
using skel::testing::playHeadless;

// What a run that used up its script is waiting for: the prompt of its
// last record.
Prompt waitingAt(const GameRun& run) {
    return promptFromName(run.trace.back().at("prompt").get<std::string>()).value_or(Prompt::None);
}

std::string dump(const ScreenText& screen) {
    std::string text;
    for (const std::string& line : screen) text += "|" + line + "|\n";
    return text;
}

// The first card that may be laid, reached with right presses from the
// cursor; a draw (or a pass) when there is none.
std::string playerMove(const nlohmann::json& state) {
    int count = state.at("playerCount").get<int>();
    int from = cursorPosition(state);
    for (int pos = 1; pos <= count; ++pos) {
        if (!mayLay(state, pos)) continue;
        std::string keys;
        for (int i = 0; i < (pos - from + count) % count; ++i) keys += "Right ";
        return keys + "Enter";
    }
    return "d";
}

// Runs the script and checks that the run ended where the script ran out.
::testing::AssertionResult playTo(const std::string& script, GameRun& run) {
    run = playHeadless(script);
    return ranToScriptEnd(run) << " (script: " << script << ")";
}

// The options used in the first turn, then the round played out by the rules
// above up to the prompt for another round. Made once and shared by the
// tests, since the round takes a run for each decision.
struct FirstRound {
    std::string script;
    std::string failure;  // empty when the round reached its prompt
};

const std::string kFirstTurnOptions = "2 s p 3 h x q n";

const FirstRound& firstRound() {
    static const FirstRound round = [] {
        FirstRound made{kFirstTurnOptions, ""};
        GameRun run;
        for (int step = 0; step < 400; ++step) {
            if (auto result = playTo(made.script, run); !result) {
                made.failure = result.message();
                return made;
            }
            std::string keys;
            switch (waitingAt(run)) {
                case Prompt::Turn:
                    keys = playerMove(finalState(run));
                    break;
                case Prompt::Suit:
                    keys = "Enter";
                    break;
                case Prompt::Continue:
                    keys = "x";
                    break;
                case Prompt::AnotherRound:
                    return made;
                default:
                    made.failure = "unexpected screen while playing a round:\n" + dump(run.screen);
                    return made;
            }
            made.script += " " + keys;
        }
        made.failure = "the round did not end";
        return made;
    }();
    return round;
}

TEST(WholeGame, OptionsRoundEndQuitDeclinedThenQuitConfirmed) {
    GameRun run;
    ASSERT_TRUE(playTo(kFirstTurnOptions, run));
    ASSERT_EQ(waitingAt(run), Prompt::Turn) << dump(run.screen);
    // Each burst's record shows the screen at the wait that took it.
    ASSERT_EQ(run.trace.size(), 9u);
    const auto& trace = run.trace;
    EXPECT_EQ(screenOf(trace[2])[24], padded("Sound Off", 40));                     // at p
    EXPECT_EQ(screenOf(trace[3])[24], padded("         Set delay (1-9): 4 ", 40));  // at 3
    EXPECT_EQ(screenOf(trace[4])[24], std::string(40, ' '));                        // at h
    expectScreen(screenOf(trace[5]), helpScreen(), "help during the game");         // at x
    EXPECT_EQ(screenOf(trace[7])[24], padded("   Do you really want to quit (Y/N)? ", 40));
    EXPECT_EQ(cursorPosition(finalState(run)), 1);
    EXPECT_EQ(finalState(run).at("delaySetting"), 1500);
    EXPECT_EQ(finalState(run).at("soundSetting"), -1);

    const FirstRound& round = firstRound();
    ASSERT_EQ(round.failure, "");
    ASSERT_TRUE(playTo(round.script, run));
    const nlohmann::json totals = finalState(run);
    EXPECT_GT(totals.at("playerTotal").get<int>() + totals.at("computerTotal").get<int>(), 0);
    EXPECT_EQ(tonesAfter(run, 0).size(), 0u) << "a tone played with the sound off";

    // Q at the prompt asks on the cleared screen; no starts the next round.
    ASSERT_TRUE(playTo(round.script + " q", run));
    ASSERT_EQ(waitingAt(run), Prompt::Quit) << dump(run.screen);
    for (std::size_t row = 0; row < 24; ++row) {
        EXPECT_EQ(run.screen[row], std::string(40, ' '))
            << "row " << row + 1 << " of the round-end quit question";
    }
    EXPECT_EQ(run.screen[24], padded("   Do you really want to quit (Y/N)? ", 40));
    ASSERT_TRUE(playTo(round.script + " q n", run));
    ASSERT_EQ(waitingAt(run), Prompt::Turn) << dump(run.screen);
    EXPECT_EQ(finalState(run).at("playerCount"), 7) << "the next round was not dealt";
    EXPECT_EQ(finalState(run).at("playerTotal"), totals.at("playerTotal"));
    EXPECT_EQ(finalState(run).at("computerTotal"), totals.at("computerTotal"));
    EXPECT_EQ(finalState(run).at("delaySetting"), 1500);

    // In the next round: sound back on, a draw, then the quit confirmed.
    ASSERT_TRUE(playTo(round.script + " q n S d Q", run));
    EXPECT_EQ(run.screen[24], padded("   Do you really want to quit (Y/N)? ", 40));
    EXPECT_EQ(finalState(run).at("playerCount"), 8);
    ASSERT_TRUE(playTo(round.script + " q n S d Q Y", run));
    ASSERT_EQ(waitingAt(run), Prompt::Menu) << dump(run.screen);
    expectScreen(run.screen, screenOf(run.trace.front()), "menu after the game");
    EXPECT_EQ(finalState(run).at("lastKey"), "Q");
    EXPECT_EQ(finalState(run).at("soundSetting"), 1);
}

// Yes at the round's end ends the game with the totals as they stand; the
// next game starts again from 0 with the settings kept.
TEST(WholeGame, QuitConfirmedAtTheRoundEndReturnsToTheMenu) {
    const FirstRound& round = firstRound();
    ASSERT_EQ(round.failure, "");
    GameRun run;
    ASSERT_TRUE(playTo(round.script + " Q+y y", run));
    ASSERT_EQ(waitingAt(run), Prompt::Menu) << dump(run.screen);
    expectScreen(run.screen, screenOf(run.trace.front()), "menu after the round-end quit");
    EXPECT_EQ(finalState(run).at("roundEndKey"), "Q");

    ASSERT_TRUE(playTo(round.script + " Q+y y 2", run));
    ASSERT_EQ(waitingAt(run), Prompt::Turn) << dump(run.screen);
    EXPECT_EQ(finalState(run).at("playerTotal"), 0);
    EXPECT_EQ(finalState(run).at("computerTotal"), 0);
    EXPECT_EQ(finalState(run).at("delaySetting"), 1500);
    EXPECT_EQ(finalState(run).at("soundSetting"), -1);
}

}  // namespace
}  // namespace skel::shelltest
