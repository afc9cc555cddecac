// Clicks, wheel steps and taps become the keys a player would type. Each case
// is read against the screen of a headless run; the keys the mapping names
// are then played in the same game, which must do what the click meant.

#include "pointer_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "run_game.h"

namespace skel {
namespace {

using skel::testing::GameRun;
using skel::testing::playHeadless;

// The script's name of each key text the mapping can give.
std::string scriptOf(const std::vector<std::string>& keys) {
    static const std::map<std::string, std::string> names = {
        {"\r", "Enter"},
        {" ", "Space"},
        {std::string{'\0', static_cast<char>(75)}, "Left"},
        {std::string{'\0', static_cast<char>(77)}, "Right"},
    };
    std::string script;
    for (const std::string& key : keys) {
        auto named = names.find(key);
        script += (script.empty() ? "" : " ") + (named != names.end() ? named->second : key);
    }
    return script;
}

struct Waiting {
    GameRun run;
    WaitingScreen screen = WaitingScreen::Nothing;
    HandView hand;
};

// Where a headless run of the keys waits, as the mapping sees it.
Waiting waitingAfter(const std::string& keys) {
    Waiting waiting{playHeadless(keys), WaitingScreen::Nothing, {}};
    const nlohmann::json& last = waiting.run.trace.back();
    waiting.screen =
        waitingScreenOf(last.at("screen").get<std::vector<std::string>>(),
                        last.at("mode") == "text" ? ScreenMode::Text : ScreenMode::Graphics);
    const nlohmann::json& state = last.at("state");
    waiting.hand = HandView{state.at("playerCount"), state.at("cursorX"), state.at("cursorY")};
    return waiting;
}

const std::string kDrawTwelve = "2 d d d d d d d d d d d d";

struct ScreenCase {
    const char* name;
    const char* keys;
    WaitingScreen want;
};

TEST(PointerKeys, ScreensAreToldApart) {
    const ScreenCase cases[] = {
        {"main menu", "", WaitingScreen::Menu},
        {"first rules page", "1", WaitingScreen::AnyKey},
        {"last rules page", "1 Space Space Space", WaitingScreen::AnyKey},
        {"player's turn", "2", WaitingScreen::Turn},
        {"turn after a refused card", "2 Right Enter", WaitingScreen::Turn},
        {"turn after the sound key", "2 s", WaitingScreen::Turn},
        {"turn with two rows", kDrawTwelve.c_str(), WaitingScreen::Turn},
        {"help screen", "2 h", WaitingScreen::AnyKey},
        {"turn after the help screen", "2 h Space", WaitingScreen::Turn},
        {"quit question", "2 q", WaitingScreen::Nothing},
        {"turn after the quit question", "2 q n", WaitingScreen::Turn},
        {"delay question", "2 p", WaitingScreen::Nothing},
    };
    for (const ScreenCase& c : cases) {
        EXPECT_EQ(waitingAfter(c.keys).screen, c.want) << c.name;
    }
}

struct ClickCase {
    const char* name;
    WaitingScreen screen;
    HandView hand;
    PointerEvent event;
    const char* want;  // as a key script; "" for no keys
};

constexpr PointerButton kLeft = PointerButton::Left;
constexpr PointerButton kRight = PointerButton::Right;

TEST(PointerKeys, ClicksAreTheKeysOfTheirScreen) {
    const HandView seven{7, 5, 49};
    const ClickCase cases[] = {
        {"menu line 1", WaitingScreen::Menu, {}, {100, 75, kLeft}, "1"},
        {"menu line 2, first column in the border", WaitingScreen::Menu, {}, {48, 80, kLeft}, "2"},
        {"menu line 3, last column in the border", WaitingScreen::Menu, {}, {255, 95, kLeft}, "3"},
        {"menu title", WaitingScreen::Menu, {}, {100, 55, kLeft}, ""},
        {"menu prompt", WaitingScreen::Menu, {}, {110, 115, kLeft}, ""},
        {"menu line 2 left of the border", WaitingScreen::Menu, {}, {30, 83, kLeft}, ""},
        {"menu line 2, right button", WaitingScreen::Menu, {}, {100, 83, kRight}, ""},
        {"menu line 2, wheel", WaitingScreen::Menu, {}, {100, 83, PointerButton::WheelDown}, ""},
        {"card under the cursor", WaitingScreen::Turn, seven, {8, 30, kLeft}, "Enter"},
        {"second card", WaitingScreen::Turn, seven, {17, 12, kLeft}, "Right Enter"},
        {"fourth card, right way",
         WaitingScreen::Turn,
         seven,
         {60, 56, kLeft},
         "Right Right Right Enter"},
        {"fifth card, left way",
         WaitingScreen::Turn,
         seven,
         {70, 30, kLeft},
         "Left Left Left Enter"},
        {"last card, its right edge", WaitingScreen::Turn, seven, {136, 30, kLeft}, "Left Enter"},
        {"right of the last card", WaitingScreen::Turn, seven, {137, 30, kLeft}, ""},
        {"above the hand", WaitingScreen::Turn, seven, {8, 9, kLeft}, ""},
        {"below a card", WaitingScreen::Turn, seven, {8, 57, kLeft}, ""},
        {"the table", WaitingScreen::Turn, seven, {60, 150, kLeft}, ""},
        {"from the third card to the first",
         WaitingScreen::Turn,
         {7, 37, 49},
         {5, 30, kLeft},
         "Left Left Enter"},
        {"row 2, first card", WaitingScreen::Turn, {19, 5, 49}, {5, 80, kLeft}, "Left Enter"},
        {"row 1, last column",
         WaitingScreen::Turn,
         {19, 5, 49},
         {310, 30, kLeft},
         "Left Left Enter"},
        {"row 2, right of its only card", WaitingScreen::Turn, {19, 5, 49}, {45, 80, kLeft}, ""},
        {"row 1 from row 2",
         WaitingScreen::Turn,
         {25, 53, 104},
         {200, 20, kLeft},
         "Left Left Left Left Left Left Left Left Left Enter"},
        {"36 cards, the last one",
         WaitingScreen::Turn,
         {36, 5, 49},
         {300, 100, kLeft},
         "Left Enter"},
        {"36 cards, below the second row", WaitingScreen::Turn, {36, 5, 49}, {300, 112, kLeft}, ""},
        {"right button", WaitingScreen::Turn, seven, {200, 150, kRight}, "D"},
        {"wheel up", WaitingScreen::Turn, seven, {200, 150, PointerButton::WheelUp}, "Left"},
        {"wheel down", WaitingScreen::Turn, seven, {8, 30, PointerButton::WheelDown}, "Right"},
        {"suit box", WaitingScreen::SuitChoice, seven, {145, 143, kLeft}, "Right"},
        {"suit box, far corner", WaitingScreen::SuitChoice, seven, {164, 167, kLeft}, "Right"},
        {"beside the suit box", WaitingScreen::SuitChoice, seven, {165, 150, kLeft}, "Enter"},
        {"a card while choosing the suit",
         WaitingScreen::SuitChoice,
         seven,
         {8, 30, kLeft},
         "Enter"},
        {"suit choice, wheel up",
         WaitingScreen::SuitChoice,
         seven,
         {0, 0, PointerButton::WheelUp},
         "Left"},
        {"suit choice, right button", WaitingScreen::SuitChoice, seven, {150, 150, kRight}, ""},
        {"prompt, left button", WaitingScreen::AnyKey, {}, {10, 10, kLeft}, "Space"},
        {"prompt, right button", WaitingScreen::AnyKey, {}, {319, 199, kRight}, "Space"},
        {"prompt, wheel", WaitingScreen::AnyKey, {}, {10, 10, PointerButton::WheelDown}, ""},
        {"question on the message line", WaitingScreen::Nothing, seven, {8, 30, kLeft}, ""},
        {"question, right button", WaitingScreen::Nothing, seven, {8, 30, kRight}, ""},
        {"outside the screen", WaitingScreen::AnyKey, {}, {320, 10, kLeft}, ""},
    };
    for (const ClickCase& c : cases) {
        EXPECT_EQ(scriptOf(keysForPointer(c.screen, c.hand, c.event)), c.want) << c.name;
    }
}

// The middle of the part of hand position p that shows, with count cards.
PointerEvent middleOfCard(int p, int count) {
    int row = p > 18 ? 2 : 1;
    int column = p - 18 * (row - 1);
    bool lastOfRow = p == count || column == 18;
    return PointerEvent{16 * column - 15 + (lastOfRow ? 20 : 8), 55 * row - 45 + 23, kLeft};
}

int positionUnderCursor(const nlohmann::json& state) {
    return (state.at("cursorX").get<int>() + 11) / 16 +
           (state.at("cursorY").get<int>() > 49 ? 18 : 0);
}

// Every place of a one-row and a two-row hand, the cursor starting on the
// first card and on a later one: the keys bring the cursor onto the clicked
// card, and with Enter the game lays that very card or refuses it.
TEST(PointerKeys, KeysOfAClickReachTheClickedCard) {
    const char* starts[] = {"2", "2 Right Right", kDrawTwelve.c_str(),
                            "2 d d d d d d d d d d d d Left"};
    for (const char* start : starts) {
        Waiting waiting = waitingAfter(start);
        ASSERT_EQ(waiting.screen, WaitingScreen::Turn) << start;
        const nlohmann::json& before = waiting.run.trace.back().at("state");
        int count = waiting.hand.playerCount;
        for (int p = 1; p <= count; ++p) {
            std::vector<std::string> keys =
                keysForPointer(WaitingScreen::Turn, waiting.hand, middleOfCard(p, count));
            ASSERT_FALSE(keys.empty()) << start << ", position " << p;
            ASSERT_EQ(keys.back(), "\r") << start << ", position " << p;
            std::string moves = scriptOf({keys.begin(), keys.end() - 1});
            GameRun moved = playHeadless(std::string(start) + " " + moves + " x");
            EXPECT_EQ(positionUnderCursor(moved.trace.back().at("state")), p)
                << start << ", position " << p << ", keys " << moves;
            Waiting laid = waitingAfter(std::string(start) + " " + scriptOf(keys) + " x");
            const nlohmann::json& after = laid.run.trace.back().at("state");
            int clicked = before.at("playerHand").at(static_cast<std::size_t>(p - 1));
            if (laid.run.screen.at(24).find("Invalid card to lay down") != std::string::npos) {
                EXPECT_EQ(after.at("playerHand"), before.at("playerHand")) << start << ", " << p;
            } else if (laid.screen == WaitingScreen::SuitChoice) {
                EXPECT_EQ(after.at("topCard"), clicked) << start << ", position " << p;
            } else {
                std::vector<int> hand = after.at("playerHand").get<std::vector<int>>();
                EXPECT_EQ(static_cast<int>(hand.size()), count - 1) << start << ", position " << p;
                EXPECT_EQ(std::count(hand.begin(), hand.end(), clicked), 0)
                    << start << ", position " << p << ": the clicked card was not laid";
            }
        }
    }
}

// The suit choice after an eight: clicks on the suit box step the suit as
// Right does, and a click elsewhere takes it, as Enter does.
TEST(PointerKeys, SuitChoiceByClicksIsTheKeys) {
    std::string keys = "2";
    Waiting waiting = waitingAfter(keys);
    int eight = 0;
    for (int draws = 0; eight == 0 && draws < 29; ++draws) {
        const nlohmann::json& state = waiting.run.trace.back().at("state");
        for (int p = 1; p <= waiting.hand.playerCount && eight == 0; ++p) {
            int card = state.at("playerHand").at(static_cast<std::size_t>(p - 1));
            if (state.at("cardValue").at(static_cast<std::size_t>(card - 1)) == 8) eight = p;
        }
        if (eight == 0) {
            keys += " d";
            waiting = waitingAfter(keys);
        }
    }
    ASSERT_NE(eight, 0) << "no eight in the whole pile";
    keys += " " + scriptOf(keysForPointer(WaitingScreen::Turn, waiting.hand,
                                          middleOfCard(eight, waiting.hand.playerCount)));
    waiting = waitingAfter(keys);
    ASSERT_EQ(waiting.screen, WaitingScreen::SuitChoice) << keys;
    int suit = waiting.run.trace.back().at("state").at("suitToMatch");
    for (int step = 1; step <= 2; ++step) {
        keys += " " + scriptOf(keysForPointer(waiting.screen, waiting.hand, {150, 150, kLeft}));
        waiting = waitingAfter(keys);
        EXPECT_EQ(waiting.run.trace.back().at("state").at("suitToMatch"), (suit - 1 + step) % 4 + 1)
            << "after click " << step << " on the box";
    }
    keys += " " + scriptOf(keysForPointer(waiting.screen, waiting.hand, {250, 60, kLeft}));
    waiting = waitingAfter(keys);
    EXPECT_NE(waiting.screen, WaitingScreen::SuitChoice) << "the click beside the box took no suit";
    EXPECT_EQ(waiting.run.trace.back().at("state").at("suitToMatch"), (suit + 1) % 4 + 1);
}

}  // namespace
}  // namespace skel
