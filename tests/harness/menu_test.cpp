// Start-up and the main menu, seen the way a player sees them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/machine.h"
#include "screens/startup.h"
#include "state/game_state.h"
#include "tests/support/game_process.h"
#include "tests/support/headless_machine.h"

namespace skel {
namespace {

using testing::playHeadless;

const std::vector<std::string> kMenu = {
    "                                        ", "                                        ",
    "                                        ", "                                        ",
    "     ╔══════════════════════════╗       ", "     ║                          ║       ",
    "     ║       SKELVANDRIUM       ║       ", "     ║   By Quorridanthevelyn   ║       ",
    "     ║                          ║       ", "     ║ 1..Read the Rules        ║       ",
    "     ║ 2..Play the Game         ║       ", "     ║ 3..Exit to Vendraquillon ║       ",
    "     ║                          ║       ", "     ║                          ║       ",
    "     ║      Your Choice?        ║       ", "     ║                          ║       ",
    "     ╚══════════════════════════╝       ", "                                        ",
    "                                        ", "                                        ",
    "                                        ", "                                        ",
    "                                        ", "                                        ",
    "                                        ",
};

TEST(MainMenu, ShowsExactlyAndRefusesEveryOtherKey) {
    auto run = playHeadless("0 4 9 x Q Enter Left Space");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.screen, kMenu);
    ASSERT_EQ(run.trace.size(), 9u);
    for (const auto& record : run.trace) {
        EXPECT_EQ(record["mode"], "text");
        EXPECT_EQ(record["screen"], kMenu) << "after " << record["key"];
    }
}

TEST(MainMenu, TypeAheadBeforeTheMenuIsDiscarded) {
    // The key that ends the last rules page comes with a "2" typed at the same
    // moment: the menu, drawn again, throws the 2 away and keeps waiting.
    auto run = playHeadless("1 Space Space Space Space+2");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.screen, kMenu);
    EXPECT_EQ(run.trace.back()["mode"], "text");
}

// Exits 0 when every text of the menu has its colour, else with a code that
// tells which did not.
[[noreturn]] void checkMenuColoursAtThePrompt() {
    struct Check : RunObserver {
        void burstTaken(const std::optional<std::string>&) override {
            const Screen& s = machine().screen();
            auto inkOf = [&](int row, int column) {
                for (int y = 0; y < 8; ++y) {
                    for (int x = 0; x < 8; ++x) {
                        int c = s.pixel((column - 1) * 8 + x, (row - 1) * 8 + y);
                        if (c != 0) return c;
                    }
                }
                return 0;
            };
            struct Want {
                int row, column, colour;
            };
            for (Want w : {Want{5, 6, 7}, Want{17, 33, 7}, Want{7, 14, 10}, Want{8, 10, 12},
                           Want{10, 8, 15}, Want{12, 8, 15}, Want{12, 19, 11}, Want{15, 13, 13}}) {
                if (inkOf(w.row, w.column) != w.colour) std::_Exit(10 + w.row);
            }
            if (s.cursorRow() != 15 || s.cursorColumn() != 26) std::_Exit(3);
            if (s.textColour() != 14) std::_Exit(4);
            std::_Exit(0);
        }
        void finishing() override {}
    };
    static Check check;
    machine().setObserver(&check);
    mainMenu();
}

TEST(MainMenu, ColoursOfTheTexts) {
    testing::freshMachine(testing::scriptOf(""));
    startUp();
    EXPECT_TRUE(gs.soundOn);
    EXPECT_EQ(gs.delaySetting, 2000);
    EXPECT_EQ(gs.keyLeftArrow, std::string({'\0', 75}));
    EXPECT_EQ(gs.keyRightArrow, std::string({'\0', 77}));
    EXPECT_EQ(gs.keyLeftDigit, "4");
    EXPECT_EQ(gs.keyRightDigit, "6");
    // The menu is drawn, then the script is used up at the prompt, where the
    // observer looks at the screen.
    EXPECT_EXIT(checkMenuColoursAtThePrompt(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace skel
