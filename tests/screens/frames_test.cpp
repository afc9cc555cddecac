// The double frames of the rules pages and the help screen, read as pixels
// at each of their waits on an in-process machine. The screen text cannot
// tell the two inner right edges apart, nor a page erase that eats into the
// frame, since both fall in cells that are shaded anyway.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cards.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "screens/rules_help.h"
#include "screens/startup.h"
#include "state/game_state.h"
#include "tests/support/headless_machine.h"

namespace skel {
namespace {

using skel::testing::freshMachine;
using skel::testing::scriptOf;

// Calls back each time a wait takes a burst; running out of script fails the
// test instead of ending the process.
struct WaitHook : RunObserver {
    std::function<void()> atWait;
    void burstTaken(const std::optional<std::string>& burst) override {
        if (!burst) throw std::runtime_error("waited for a key past the script");
        atWait();
    }
    void finishing() override {}
};

// Colours along row y = 100 at the left and right edges, and along column
// x = 20 at the top and bottom edges, where no text is printed.
struct EdgePixels {
    std::vector<int> left, right, top, bottom;
};

EdgePixels readEdges() {
    const Screen& screen = machine().screen();
    EdgePixels edges;
    for (int x = 0; x <= 7; ++x) edges.left.push_back(screen.pixel(x, 100));
    for (int x = 312; x <= 319; ++x) edges.right.push_back(screen.pixel(x, 100));
    for (int y = 0; y <= 7; ++y) edges.top.push_back(screen.pixel(20, y));
    for (int y = 192; y <= 199; ++y) edges.bottom.push_back(screen.pixel(20, y));
    return edges;
}

// Magenta lines at 1 and 4 from each edge; the inner right line at x 315 or 316.
EdgePixels frameEdges(int innerRight) {
    EdgePixels edges;
    edges.left = {0, 2, 0, 0, 2, 0, 0, 0};
    edges.right = {0, 0, 0, 0, 0, 0, 0, 2};
    edges.right[static_cast<std::size_t>(innerRight - 312)] = 2;
    edges.top = {0, 2, 0, 0, 2, 0, 0, 0};
    edges.bottom = {0, 0, 0, 0, 2, 0, 0, 2};
    return edges;
}

void expectEdges(const EdgePixels& actual, const EdgePixels& expected, const std::string& label) {
    EXPECT_EQ(actual.left, expected.left) << label << ", left edge at y 100";
    EXPECT_EQ(actual.right, expected.right) << label << ", right edge at y 100, x 312..319";
    EXPECT_EQ(actual.top, expected.top) << label << ", top edge at x 20";
    EXPECT_EQ(actual.bottom, expected.bottom) << label << ", bottom edge at x 20, y 192..199";
}

class Frames : public ::testing::Test {
  protected:
    void TearDown() override {
        if (hasMachine()) machine().setObserver(nullptr);
    }
    WaitHook hook;
    std::vector<EdgePixels> seen;
};

TEST_F(Frames, RulesPagesKeepTheirFrameThroughEveryPageErase) {
    freshMachine(scriptOf("a b c d"));
    hook.atWait = [this] { seen.push_back(readEdges()); };
    machine().setObserver(&hook);
    showRules();
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t page = 0; page < seen.size(); ++page) {
        expectEdges(seen[page], frameEdges(315), "rules page " + std::to_string(page + 1));
    }
    // Everything inside the frame is erased by the last key as well.
    const Screen& screen = machine().screen();
    int inked = 0;
    for (int y = 7; y <= 191; ++y) {
        for (int x = 7; x <= 313; ++x) inked += screen.pixel(x, y) != 0;
    }
    EXPECT_EQ(inked, 0);
    EXPECT_EQ(screen.mode(), ScreenMode::Graphics);
}

TEST_F(Frames, HelpScreenHasItsInnerRightLineAtX316) {
    freshMachine(scriptOf("x"));
    startUp();
    buildCardTables();
    shuffleDeck();
    dealHands();
    gs.cursorX = 5;
    gs.cursorY = 49;
    gs.shownCount = gs.playerCount;
    gs.lastKey = "h";
    hook.atWait = [this] { seen.push_back(readEdges()); };
    machine().setObserver(&hook);
    showHelp();
    ASSERT_EQ(seen.size(), 1u);
    expectEdges(seen[0], frameEdges(316), "help screen");
    // The redrawn table has no frame of the help screen left at its edges.
    EXPECT_EQ(machine().screen().pixel(316, 100), 0);
    EXPECT_EQ(gs.handPos, 1);
}

}  // namespace
}  // namespace skel
