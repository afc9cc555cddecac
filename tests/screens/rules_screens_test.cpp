// The rules pages as a headless run shows them, read back as screen text.

#include <gtest/gtest.h>

#include <string>

#include "tests/screens/screen_texts.h"
#include "tests/support/game_process.h"

namespace skel::shelltest {
namespace {

using skel::testing::playHeadless;

// One key a page: each record shows the page that waits for that key, and
// the last key brings the whole menu back in text mode.
TEST(RulesPages, EveryPageReadsExactlyWhileItsPromptWaits) {
    auto run = playHeadless("1 a b c d");
    ASSERT_TRUE(ranToScriptEnd(run));
    ASSERT_EQ(run.trace.size(), 6u);
    for (int page = 1; page <= 4; ++page) {
        const auto& record = run.trace[static_cast<std::size_t>(page)];
        EXPECT_EQ(record.at("mode"), "graphics") << "page " << page;
        expectScreen(screenOf(record), rulesPage(page), "page " + std::to_string(page));
    }
    EXPECT_EQ(run.trace.back().at("mode"), "text");
    expectScreen(run.screen, screenOf(run.trace.front()), "menu after the rules");
}

struct TypeAheadCase {
    const char* name;
    const char* script;
    int waitingPage;  // 0: back at the menu
    std::size_t records;
};

// Keys typed ahead of a page's prompt are not thrown away: each turns a page
// at once, without the program waiting again.
TEST(RulesPages, KeysTypedAheadTurnPages) {
    const TypeAheadCase cases[] = {
        {"one key with the menu choice", "1+x", 2, 2},
        {"two keys with the menu choice", "1+x+y", 3, 2},
        {"three keys with the menu choice", "1+x+y+z", 4, 2},
        {"four keys with the menu choice", "1+x+y+z+w", 0, 2},
        {"two keys at the first page", "1 x+y", 3, 3},
        {"two keys at the third page", "1 a b+c", 4, 4},
        {"Enter and an arrow count as keys", "1 Enter+Left", 3, 3},
    };
    for (const TypeAheadCase& c : cases) {
        auto run = playHeadless(c.script);
        ASSERT_TRUE(ranToScriptEnd(run)) << c.name;
        EXPECT_EQ(run.trace.size(), c.records) << c.name;
        if (c.waitingPage == 0) {
            EXPECT_EQ(run.trace.back().at("mode"), "text") << c.name;
            expectScreen(run.screen, screenOf(run.trace.front()), c.name);
        } else {
            EXPECT_EQ(run.trace.back().at("mode"), "graphics") << c.name;
            expectScreen(run.screen, rulesPage(c.waitingPage), c.name);
        }
    }
}

// The rules can be read again after a game was started and left, and they
// leave the settings alone.
TEST(RulesPages, ReadAgainAfterAGameShowsTheFirstPage) {
    auto run = playHeadless("2 s q y 1");
    ASSERT_TRUE(ranToScriptEnd(run));
    expectScreen(run.screen, rulesPage(1), "rules after a quit game");
    EXPECT_EQ(finalState(run).at("soundSetting"), -1);
}

}  // namespace
}  // namespace skel::shelltest
