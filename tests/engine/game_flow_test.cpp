// The game flow around the turns: what a game and a round set up before the
// player's first key, and a quit in the middle of a turn.

#include "engine/game_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace skel {
namespace {

using testing::textAt;

// What a previous game may have left behind must not leak into the new one,
// except the settings and passCount, which no set-up step names.
TEST(PlayGame, SetsUpTheFirstRoundForThePlayer) {
    for (int second : {0, 4000, 43210, 86399}) {
        SCOPED_TRACE("second " + std::to_string(second));
        testing::FakeBackend& backend = testing::installTestMachine(second);
        gs.cardValue.fill(8);
        gs.playerTotal = 93;
        gs.computerTotal = 41;
        gs.wentOut = Side::Computer;
        gs.passCount = 2;
        gs.soundOn = false;
        gs.delaySetting = 3500;
        gs.cursorX = 69;
        gs.cursorY = 104;
        testing::WaitRecorder waits;
        waits.attach(backend, "");

        ASSERT_FALSE(testing::runUntilWait(playGame));

        ASSERT_EQ(waits.screens.size(), 1u);
        const std::vector<std::string>& screen = waits.screens[0];
        EXPECT_EQ(machine().screen().mode(), ScreenMode::Graphics);
        EXPECT_EQ(gs.playerTotal, 0);
        EXPECT_EQ(gs.computerTotal, 0);
        EXPECT_EQ(gs.wentOut, Side::None);
        EXPECT_EQ(gs.passCount, 2) << "a round set-up must leave passCount alone";
        EXPECT_FALSE(gs.soundOn);
        EXPECT_EQ(gs.delaySetting, 3500);
        EXPECT_EQ(gs.cursorX, 5);
        EXPECT_EQ(gs.cursorY, 49);
        EXPECT_EQ(gs.playerCount, 7);
        EXPECT_EQ(gs.computerCount, 7);
        EXPECT_EQ(gs.shownCount, 7);
        EXPECT_EQ(gs.deckTop, 29);
        for (int p = 31; p <= 44; ++p) {
            int id = gs.deckOrder[p];
            EXPECT_EQ(gs.cardValue[id], (id - 1) % 11 + 1) << "the tables were not built afresh";
        }
        EXPECT_EQ(textAt(screen, 1, 15, 11), " YOUR HAND ");
        EXPECT_EQ(textAt(screen, 19, 27, 8), "YOUR    ");
        EXPECT_EQ(textAt(screen, 20, 27, 9), "PLAY     ");
        EXPECT_EQ(textAt(screen, 22, 27, 10), "Computer's");
        EXPECT_EQ(textAt(screen, 23, 27, 7), "Hand 7 ");
        EXPECT_EQ(testing::rtrim(screen[24]), "");
        EXPECT_TRUE(testing::takeTones().empty());
    }
}

TEST(PlayGame, QuitInATurnReturnsWithoutATally) {
    struct Case {
        std::string name;
        std::string keys;
        bool returns;
    };
    const Case cases[] = {
        {"yes at once", "q y", true},
        {"no, then yes", "Right q n d q Y", true},
        {"no leaves the turn as it was", "Right q n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeBackend& backend = testing::installTestMachine();
        testing::WaitRecorder waits;
        waits.attach(backend, c.keys);
        EXPECT_EQ(testing::runUntilWait(playGame), c.returns);
        EXPECT_EQ(waits.screens.size(), testing::burstsOf(c.keys).size() + (c.returns ? 0 : 1));
        // Still the table: no tally screen came up.
        EXPECT_EQ(testing::screenAt(1, 15, 11), " YOUR HAND ");
        EXPECT_EQ(gs.playerTotal, 0);
        EXPECT_EQ(gs.computerTotal, 0);
        EXPECT_EQ(gs.lastKey == "Q", c.returns);
        if (!c.returns) {
            EXPECT_EQ(gs.cursorX, 21);
            EXPECT_EQ(gs.playerCount, 7);
        }
    }
}

}  // namespace
}  // namespace skel
