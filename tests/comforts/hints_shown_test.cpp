// Hints shown: at the player's turn the playable cards are marked over the
// picture and said at the end of the screen's description; off the turn
// nothing is marked; the emulated screen is the same with hints as without;
// and the marks land under the cards' places in the window.

#include "comforts/hints_shown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "display/hand.h"
#include "engine/hints.h"
#include "host/run_options.h"
#include "host/screen_marks.h"
#include "host/settings.h"
#include "host/settings_panel.h"
#include "pc/machine.h"
#include "state/game_state.h"
#include "tests/support/fake_backend.h"
#include "tests/support/headless_machine.h"

namespace skel {
namespace {

struct WaitSeen {
    Prompt prompt = Prompt::None;
    std::vector<ScreenBox> marks;
    std::vector<int> playable;
    int playerCount = 0;
    std::vector<std::string> description;
    std::vector<std::uint8_t> pixels;
};

// A game played in a window as far as the game can tell, with or without
// hints, looking at every wait.
std::vector<WaitSeen> play(const std::string& script, bool hints) {
    auto backend = std::make_unique<testing::FakeBackend>();
    std::string error;
    std::optional<std::vector<Burst>> bursts = parseKeyScript(script, error);
    EXPECT_TRUE(bursts) << error;
    for (const Burst& burst : bursts.value_or(std::vector<Burst>{})) {
        backend->bursts.push_back(burst.keys);
    }
    testing::FakeBackend& fake = *backend;
    std::vector<WaitSeen> seen;
    fake.onWait = [&](KeySink& sink) {
        WaitSeen wait{machine().prompt(),
                      screenMarks(),
                      playableCards(gs),
                      gs.playerCount,
                      machine().describeScreen(),
                      {machine().screen().pixels().begin(), machine().screen().pixels().end()}};
        seen.push_back(std::move(wait));
        if (fake.bursts.empty()) sink.quitRequested();
    };
    testing::TestMachine().installOn(std::move(backend));
    resetGameState();
    // The giver is there either way, as in a window; the setting decides.
    wantHints(hints);
    HintGiver giver;
    giver.attach(machine());
    EXPECT_EQ(runGame(), 0);
    wantHints(false);
    return seen;
}

const char* kScript = "2 Enter Right Enter d Right Right Enter q n Enter d Enter";

TEST(HintsShown, MarkThePlayableCardsAtTheTurnOnly) {
    std::vector<WaitSeen> seen = play(kScript, true);
    int turns = 0;
    for (const WaitSeen& wait : seen) {
        if (wait.prompt != Prompt::Turn) {
            EXPECT_TRUE(wait.marks.empty()) << promptName(wait.prompt);
            continue;
        }
        ++turns;
        ASSERT_EQ(wait.marks.size(), wait.playable.size());
        for (std::size_t i = 0; i < wait.marks.size(); ++i) {
            HandCardPlace place = handCardPlace(wait.playable[i], wait.playerCount);
            // A bar just under the card's strip.
            EXPECT_EQ(wait.marks[i].x, place.x + 1);
            EXPECT_EQ(wait.marks[i].width, place.width - 2);
            EXPECT_GT(wait.marks[i].y, place.y + place.height - 1);
            EXPECT_LT(wait.marks[i].y + wait.marks[i].height, place.y + 55);
        }
        ASSERT_FALSE(wait.description.empty());
        EXPECT_EQ(wait.description.back().rfind(
                      wait.playable.empty() ? "No card can be laid" : "You can lay ", 0),
                  0u)
            << wait.description.back();
    }
    EXPECT_GT(turns, 3);
}

TEST(HintsShown, NeverChangeTheScreenOrThePlay) {
    std::vector<WaitSeen> with = play(kScript, true);
    std::vector<WaitSeen> without = play(kScript, false);
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t i = 0; i < with.size(); ++i) {
        EXPECT_EQ(with[i].prompt, without[i].prompt) << "wait " << i;
        EXPECT_EQ(with[i].pixels, without[i].pixels) << "wait " << i;
        EXPECT_TRUE(without[i].marks.empty());
    }
}

TEST(HintLine, NamesTheCardsInHandOrder) {
    testing::TestMachine().install();
    resetGameState();
    auto give = [](std::vector<std::pair<int, Suit>> hand, std::pair<int, Suit> top) {
        for (std::size_t i = 0; i < hand.size(); ++i) {
            int id = static_cast<int>(i) + 1;
            gs.cardValue[id] = hand[i].first;
            gs.cardSuit[id] = hand[i].second;
            gs.playerHand[id] = id;
        }
        gs.playerCount = static_cast<int>(hand.size());
        gs.topCard = 40;
        gs.cardValue[40] = top.first;
        gs.cardSuit[40] = top.second;
        gs.suitToMatch = top.second;
        return hintLine();
    };
    EXPECT_EQ(give({{5, Suit::Hearts}, {2, Suit::Spades}, {8, Suit::Clubs}}, {5, Suit::Diamonds}),
              "You can lay 5 of hearts or 8 of clubs");
    EXPECT_EQ(give({{3, Suit::Hearts}}, {3, Suit::Spades}), "You can lay 3 of hearts");
    EXPECT_EQ(give({{3, Suit::Hearts}, {4, Suit::Hearts}, {9, Suit::Hearts}}, {7, Suit::Hearts}),
              "You can lay 3 of hearts, 4 of hearts or 9 of hearts");
    EXPECT_EQ(give({{3, Suit::Hearts}}, {4, Suit::Spades}), "No card can be laid: draw with D");
}

// A 640x480 window shows the 320x200 screen in a 640x480 picture: a mark
// under the first card fills its window pixels and nothing else.
TEST(ScreenMarks, FillTheirPlaceInTheWindow) {
    std::vector<std::uint32_t> pixels(640 * 480, 0);
    drawScreenMarks(pixels.data(), 640, 640, 480, PictureRect{0, 0, 640, 480},
                    {ScreenBox{2, 58, 14, 3}}, 0xFFFF55);
    int filled = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            bool inside = x >= 4 && x < 32 && y >= 139 && y < 146;
            bool marked = pixels[static_cast<std::size_t>(y * 640 + x)] == 0xFFFF55;
            EXPECT_EQ(marked, inside) << x << "," << y;
            filled += marked ? 1 : 0;
        }
    }
    EXPECT_GT(filled, 0);
    // Cut at the surface's edges.
    std::vector<std::uint32_t> small(10 * 10, 0);
    drawScreenMarks(small.data(), 10, 10, 10, PictureRect{-5, -5, 640, 480},
                    {ScreenBox{0, 0, 320, 200}}, 1);
    EXPECT_EQ(std::count(small.begin(), small.end(), 1u), 100);
}

}  // namespace
}  // namespace skel

namespace skel {
namespace {

// Hints are a setting of the panel, kept in the settings file; --hints turns
// them on for one run without writing them back.
TEST(HintsSetting, ThePanelTurnsThemOnAndTheFileKeepsThem) {
    SettingsPanel panel(Settings{}, Settings{});
    for (std::size_t tries = 0; tries < panel.rows().size(); ++tries) {
        if (panel.rows()[panel.row()].rfind("Hints:", 0) == 0) break;
        panel.press(SettingsPanel::Input::Down);
    }
    ASSERT_EQ(panel.rows()[panel.row()], "Hints: off");
    EXPECT_EQ(panel.press(SettingsPanel::Input::More), SettingsPanel::Change::Hints);
    EXPECT_EQ(panel.rows()[panel.row()], "Hints: on");
    EXPECT_TRUE(panel.run().hints);
    ASSERT_TRUE(panel.kept().hints);
    std::vector<std::string> problems;
    EXPECT_TRUE(parseSettings(settingsText(panel.kept()), problems).hints);
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(parseSettings(settingsText(Settings{}), problems).hints);
    std::string error;
    std::optional<RunOptions> options = parseRunOptions({"--hints"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(settingsForRun(Settings{}, *options).hints);
}

}  // namespace
}  // namespace skel
