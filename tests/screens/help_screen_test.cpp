// The help screen of the player's turn and the table it redraws, from
// headless runs.

#include <gtest/gtest.h>

#include <string>

#include "tests/screens/screen_texts.h"
#include "tests/support/game_process.h"

namespace skel::shelltest {
namespace {

using skel::testing::playHeadless;

TEST(HelpScreen, ReadsExactlyWhileItWaits) {
    auto run = playHeadless("2 h");
    ASSERT_TRUE(ranToScriptEnd(run));
    EXPECT_EQ(run.trace.back().at("mode"), "graphics");
    expectScreen(run.screen, helpScreen(), "help screen");
}

struct DiscardCase {
    const char* name;
    const char* script;
    bool helpWaiting;
};

// The keys that came with the H are thrown away before the help screen is
// drawn, so only a key typed while it shows takes the player back.
TEST(HelpScreen, KeysTypedBeforeItAreDiscarded) {
    const DiscardCase cases[] = {
        {"one key with h", "2 h+x", true},
        {"several keys with H", "2 H+Enter+d+q", true},
        {"a key after the screen is up returns", "2 h x", false},
        {"a key after discarded ones returns", "2 h+x+y z", false},
    };
    for (const DiscardCase& c : cases) {
        auto run = playHeadless(c.script);
        ASSERT_TRUE(ranToScriptEnd(run)) << c.name;
        if (c.helpWaiting) {
            expectScreen(run.screen, helpScreen(), c.name);
        } else {
            EXPECT_EQ(columns(run.screen[0], 15, 25), " YOUR HAND ") << c.name;
            EXPECT_EQ(columns(run.screen[18], 27, 40), "YOUR          ") << c.name;
        }
        const auto& state = finalState(run);
        EXPECT_EQ(state.at("playerCount"), 7) << c.name << ": a discarded key acted";
        EXPECT_EQ(state.at("soundSetting"), 1) << c.name << ": a discarded key acted";
    }
}

// After the help screen the whole table is drawn again from its first card
// as it was, with the status pair of the player's turn; the computer's hand
// count and the message line are not part of the redraw and stay empty. A
// card drawn first makes the redraw start from another hand position than
// the last drawHand did.
TEST(HelpScreen, RedrawsTheTableButNotTheCountOrMessageLine) {
    auto run = playHeadless("2 s d h x");
    ASSERT_TRUE(ranToScriptEnd(run));
    ASSERT_EQ(run.trace.size(), 6u);
    const auto& atHelp = run.trace[3];  // the record of "h": the table with 8 cards
    ASSERT_EQ(atHelp.at("key"), "h");
    ASSERT_NE(atHelp.at("state").at("handPos"), 1);
    ScreenText before = screenOf(atHelp);
    ASSERT_EQ(columns(before[18], 27, 40), "YOUR          ");
    ASSERT_EQ(columns(before[19], 27, 40), "PLAY          ");
    ASSERT_NE(columns(before[21], 27, 40), std::string(14, ' '));
    ASSERT_NE(columns(before[22], 27, 40), std::string(14, ' '));
    ASSERT_EQ(before[24], padded("Sound Off", 40));

    ScreenText expected = before;
    expected[21] = withColumns(before[21], 27, std::string(14, ' '));
    expected[22] = withColumns(before[22], 27, std::string(14, ' '));
    expected[24] = std::string(40, ' ');
    expectScreen(run.screen, expected, "table after help");
    const auto& state = finalState(run);
    EXPECT_EQ(state.at("handPos"), 1);
    EXPECT_EQ(state.at("playerHand"), atHelp.at("state").at("playerHand"));
    EXPECT_EQ(state.at("soundSetting"), -1);
}

struct CursorCase {
    std::string name;
    std::string moves;  // keys played in the turn before h
    int positionBefore;
    int positionAfter;
};

// The hand is redrawn from its first card, and that redraw moves a cursor
// standing in column 3 or further of its row one card to the left.
TEST(HelpScreen, CursorStepOfTheRedraw) {
    const std::string twelveDraws = "d d d d d d d d d d d d ";
    const CursorCase cases[] = {
        {"first card stays", "", 1, 1},
        {"second card stays", "Right ", 2, 2},
        {"third card moves left", "Right Right ", 3, 2},
        {"fourth card by digit keys moves left", "6 6 6 ", 4, 3},
        {"last of seven cards moves left", "Left ", 7, 6},
        {"column 1 of row 2 stays", twelveDraws + "Left ", 19, 19},
        {"column 2 of row 2 stays", twelveDraws + "d Left ", 20, 20},
        {"column 3 of row 2 moves left", twelveDraws + "d d Left ", 21, 20},
    };
    for (const CursorCase& c : cases) {
        auto run = playHeadless("2 " + c.moves + "h x");
        ASSERT_TRUE(ranToScriptEnd(run)) << c.name;
        ASSERT_GE(run.trace.size(), 3u) << c.name;
        const auto& atHelp = run.trace[run.trace.size() - 3];  // the record of "h"
        ASSERT_EQ(atHelp.at("key"), "h") << c.name;
        EXPECT_EQ(cursorPosition(atHelp.at("state")), c.positionBefore) << c.name;
        const auto& state = finalState(run);
        EXPECT_EQ(cursorPosition(state), c.positionAfter) << c.name;
        EXPECT_EQ(state.at("cursorY"), atHelp.at("state").at("cursorY")) << c.name;
        EXPECT_EQ(state.at("playerHand"), atHelp.at("state").at("playerHand")) << c.name;
    }
}

}  // namespace
}  // namespace skel::shelltest
