// Clicks, wheel steps and taps become the keys a player would type. Each case
// is read against the screen of a headless run; the keys the mapping names
// are then played in the same game, which must do what the click meant.

#include "pointer_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "hand.h"
#include "key_script.h"
#include "run_game.h"

namespace skel {
namespace {

using skel::testing::GameRun;
using skel::testing::playHeadless;

// The script's name of each key text the mapping can give.
std::string scriptOf(const std::vector<std::string>& keys) {
    // Only keys that a script can't hold as plain text need an entry: a space, for one, separates
    // the script's words. A key without an entry, such as "1" or "D", goes into the script as it
    // is.
    static const std::map<std::string, std::string> names = {
        {"\r", "Enter"},
        {" ", "Space"},
        {std::string{kLeftArrowKey}, "Left"},
        {std::string{kRightArrowKey}, "Right"},
    };
    std::string script;
    for (const std::string& key : keys) {
        auto named = names.find(key);
        // The separator goes in front of each key but the first, so an empty key list gives "",
        // which is how the table below writes "no keys".
        script += (script.empty() ? "" : " ") + (named != names.end() ? named->second : key);
    }
    return script;
}

// Keeps the run next to the values read from it, so that a test can go back to the trace for the
// cards and the suit.
struct Waiting {
    GameRun run;
    Prompt prompt = Prompt::None;
    HandView hand;
};

// Where a headless run of the keys waits, as the mapping sees it.
Waiting waitingAfter(const std::string& keys) {
    Waiting waiting{playHeadless(keys), Prompt::None, {}};
    const nlohmann::json& last = waiting.run.trace.back();
    // A prompt name that isn't recognised becomes None, so the tests that require Turn or Suit
    // stop at their own assertion.
    waiting.prompt = promptFromName(last.at("prompt").get<std::string>()).value_or(Prompt::None);
    const nlohmann::json& state = last.at("state");
    // The mapping gets just these three numbers: it works from the hand's size and the cursor's
    // place, not from which cards are held.
    waiting.hand = HandView{state.at("playerCount"), state.at("cursorX"), state.at("cursorY")};
    return waiting;
}

// After 2 starts a game, each d asks for one more card. The hand has to grow past 18 cards before
// its second row is in play.
const std::string kDrawTwelve = "2 d d d d d d d d d d d d";

// One pointer event at one prompt, with the keys it must give. The hand matters to the cases at
// Turn; many of the others leave it empty.
struct ClickCase {
    const char* name;
    Prompt prompt;
    HandView hand;
    PointerEvent event;
    const char* want;  // as a key script; "" for no keys
};

constexpr PointerButton kLeft = PointerButton::Left;
constexpr PointerButton kRight = PointerButton::Right;

// Calls the mapping directly, without running a game. Many cases sit on both sides of an edge: x
// 136 still hits the last of seven cards and 137 misses it, and y 56 is on a card while 57 is
// below it.
TEST(PointerKeys, ClicksAreTheKeysOfTheirScreen) {
    // Seven cards with the cursor on the first. Moves wrap round the ends of the hand and the
    // shorter way is expected: the fourth card is three steps Right, but the fifth is three steps
    // Left instead of four Right.
    const HandView seven{7, 5, 49};
    const ClickCase cases[] = {
        {"menu line 1", Prompt::Menu, {}, {100, 75, kLeft}, "1"},
        {"menu line 2, first column in the border", Prompt::Menu, {}, {48, 80, kLeft}, "2"},
        {"menu line 3, last column in the border", Prompt::Menu, {}, {255, 95, kLeft}, "3"},
        {"menu title", Prompt::Menu, {}, {100, 55, kLeft}, ""},
        {"menu prompt", Prompt::Menu, {}, {110, 115, kLeft}, ""},
        {"menu line 2 left of the border", Prompt::Menu, {}, {30, 83, kLeft}, ""},
        {"menu line 2, right button", Prompt::Menu, {}, {100, 83, kRight}, ""},
        {"menu line 2, wheel", Prompt::Menu, {}, {100, 83, PointerButton::WheelDown}, ""},
        {"card under the cursor", Prompt::Turn, seven, {8, 30, kLeft}, "Enter"},
        {"second card", Prompt::Turn, seven, {17, 12, kLeft}, "Right Enter"},
        {"fourth card, right way", Prompt::Turn, seven, {60, 56, kLeft}, "Right Right Right Enter"},
        {"fifth card, left way", Prompt::Turn, seven, {70, 30, kLeft}, "Left Left Left Enter"},
        {"last card, its right edge", Prompt::Turn, seven, {136, 30, kLeft}, "Left Enter"},
        {"right of the last card", Prompt::Turn, seven, {137, 30, kLeft}, ""},
        {"above the hand", Prompt::Turn, seven, {8, 9, kLeft}, ""},
        {"below a card", Prompt::Turn, seven, {8, 57, kLeft}, ""},
        {"the table", Prompt::Turn, seven, {60, 150, kLeft}, ""},
        {"from the third card to the first",
         Prompt::Turn,
         {7, 37, 49},
         {5, 30, kLeft},
         "Left Left Enter"},
        {"row 2, first card", Prompt::Turn, {19, 5, 49}, {5, 80, kLeft}, "Left Enter"},
        {"row 1, last column", Prompt::Turn, {19, 5, 49}, {310, 30, kLeft}, "Left Left Enter"},
        {"row 2, right of its only card", Prompt::Turn, {19, 5, 49}, {45, 80, kLeft}, ""},
        {"row 1 from row 2",
         Prompt::Turn,
         {25, 53, 104},
         {200, 20, kLeft},
         "Left Left Left Left Left Left Left Left Left Enter"},
        {"36 cards, the last one", Prompt::Turn, {36, 5, 49}, {300, 100, kLeft}, "Left Enter"},
        {"36 cards, below the second row", Prompt::Turn, {36, 5, 49}, {300, 112, kLeft}, ""},
        {"right button", Prompt::Turn, seven, {200, 150, kRight}, "D"},
        {"wheel up", Prompt::Turn, seven, {200, 150, PointerButton::WheelUp}, "Left"},
        {"wheel down", Prompt::Turn, seven, {8, 30, PointerButton::WheelDown}, "Right"},
        {"suit box", Prompt::Suit, seven, {145, 143, kLeft}, "Right"},
        {"suit box, far corner", Prompt::Suit, seven, {164, 167, kLeft}, "Right"},
        {"beside the suit box", Prompt::Suit, seven, {165, 150, kLeft}, "Enter"},
        {"a card while choosing the suit", Prompt::Suit, seven, {8, 30, kLeft}, "Enter"},
        {"suit choice, wheel up", Prompt::Suit, seven, {0, 0, PointerButton::WheelUp}, "Left"},
        {"suit choice, right button", Prompt::Suit, seven, {150, 150, kRight}, ""},
        {"tally, left button", Prompt::Continue, {}, {10, 10, kLeft}, "Space"},
        {"rules page", Prompt::Rules, {}, {160, 100, kLeft}, "Space"},
        {"help screen", Prompt::Help, {}, {160, 100, kLeft}, "Space"},
        {"another round", Prompt::AnotherRound, {}, {160, 100, kRight}, "Space"},
        {"tally, right button", Prompt::Continue, {}, {319, 199, kRight}, "Space"},
        {"tally, wheel", Prompt::Continue, {}, {10, 10, PointerButton::WheelDown}, ""},
        {"quit question", Prompt::Quit, seven, {8, 30, kLeft}, ""},
        {"delay question", Prompt::Delay, seven, {8, 30, kLeft}, ""},
        {"quit question, right button", Prompt::Quit, seven, {8, 30, kRight}, ""},
        {"outside the screen", Prompt::Continue, {}, {320, 10, kLeft}, ""},
    };
    for (const ClickCase& c : cases) {
        // Comparing script text instead of raw key texts makes a failure show names such as Left
        // and Enter, not control characters.
        EXPECT_EQ(scriptOf(keysForPointer(c.prompt, c.hand, c.event)), c.want) << c.name;
    }
}

// The middle of the part of hand position p that shows, with count cards.
PointerEvent middleOfCard(int p, int count) {
    // A row holds 18 positions, so position 19 is row 2, column 1.
    int row = p > 18 ? 2 : 1;
    int column = p - 18 * (row - 1);
    // The next card covers all but 16 pixels of a card, while the last card of a row shows its
    // full 40. The click is aimed at the middle of what shows.
    bool lastOfRow = p == count || column == 18;
    // Cards start 16 pixels apart from x 1, and rows 55 apart from y 10. Position 3 of 7 gives x
    // 33 + 8 = 41, y 33; position 19 of 19 gives x 1 + 20 = 21, y 65 + 23 = 88.
    return PointerEvent{16 * column - 15 + (lastOfRow ? 20 : 8), 55 * row - 45 + 23, kLeft};
}

int positionUnderCursor(const nlohmann::json& state) {
    return handPositionUnderCursor(state.at("cursorX").get<int>(), state.at("cursorY").get<int>());
}

// Every place of a one-row and a two-row hand, the cursor starting on the
// first card and on a later one: the keys bring the cursor onto the clicked
// card, and with Enter the game lays that very card or refuses it.
TEST(PointerKeys, KeysOfAClickReachTheClickedCard) {
    // The last start repeats the draws and then goes Left, which wraps from the first card to the
    // last.
    const char* starts[] = {"2", "2 Right Right", kDrawTwelve.c_str(),
                            "2 d d d d d d d d d d d d Left"};
    for (const char* start : starts) {
        Waiting waiting = waitingAfter(start);
        ASSERT_EQ(waiting.prompt, Prompt::Turn) << start;
        // This state comes from a different run than the ones compared with it below, so the
        // checks rely on the same opening keys dealing the same cards each time.
        const nlohmann::json& before = waiting.run.trace.back().at("state");
        int count = waiting.hand.playerCount;
        for (int p = 1; p <= count; ++p) {
            std::vector<std::string> keys =
                keysForPointer(Prompt::Turn, waiting.hand, middleOfCard(p, count));
            ASSERT_FALSE(keys.empty()) << start << ", position " << p;
            ASSERT_EQ(keys.back(), "\r") << start << ", position " << p;
            // Everything but the closing Enter, so that the cursor's place can be checked before a
            // card is laid. It is empty when the clicked card is already under the cursor.
            std::string moves = scriptOf({keys.begin(), keys.end() - 1});
            GameRun moved = playHeadless(std::string(start) + " " + moves + " x");
            EXPECT_EQ(positionUnderCursor(moved.trace.back().at("state")), p)
                << start << ", position " << p << ", keys " << moves;
            Waiting laid = waitingAfter(std::string(start) + " " + scriptOf(keys) + " x");
            const nlohmann::json& after = laid.run.trace.back().at("state");
            // Hand positions count from 1 and the array from 0. The value is a card's id, not its
            // face value.
            int clicked = before.at("playerHand").at(static_cast<std::size_t>(p - 1));
            // Index 24 is row 25, the message line. Whether the card fits the table depends on the
            // deal, so a refusal is accepted as long as the hand stays unchanged.
            if (laid.run.screen.at(24).find("Invalid card to lay down") != std::string::npos) {
                EXPECT_EQ(after.at("playerHand"), before.at("playerHand")) << start << ", " << p;
            } else if (laid.prompt == Prompt::Suit) {
                // The game is asking for a suit, so the card laid was an eight and must now be on
                // top of the pile.
                EXPECT_EQ(after.at("topCard"), clicked) << start << ", position " << p;
            } else {
                std::vector<int> hand = after.at("playerHand").get<std::vector<int>>();
                EXPECT_EQ(static_cast<int>(hand.size()), count - 1) << start << ", position " << p;
                // The size alone would also fit if a neighbouring card had been laid; the missing
                // id shows that it was the clicked one.
                EXPECT_EQ(std::count(hand.begin(), hand.end(), clicked), 0)
                    << start << ", position " << p << ": the clicked card was not laid";
            }
        }
    }
}

// The suit choice after an eight: clicks on the suit box step the suit as
// Right does, and a click elsewhere takes it, as Enter does.
TEST(PointerKeys, SuitChoiceByClicksIsTheKeys) {
    // The script only grows, and each step plays it again from the start, so the waiting state
    // belongs to the whole of keys so far.
    std::string keys = "2";
    Waiting waiting = waitingAfter(keys);
    // The hand position of the first eight found, or 0 while there is none; both loops stop on it.
    int eight = 0;
    for (int draws = 0; eight == 0 && draws < 29; ++draws) {
        const nlohmann::json& state = waiting.run.trace.back().at("state");
        for (int p = 1; p <= waiting.hand.playerCount && eight == 0; ++p) {
            int card = state.at("playerHand").at(static_cast<std::size_t>(p - 1));
            // cardValue is indexed by card id less one, so the id from the hand is looked up
            // before it is compared with 8.
            if (state.at("cardValue").at(static_cast<std::size_t>(card - 1)) == 8) eight = p;
        }
        if (eight == 0) {
            keys += " d";
            waiting = waitingAfter(keys);
        }
    }
    ASSERT_NE(eight, 0) << "no eight in the whole pile";
    keys += " " + scriptOf(keysForPointer(Prompt::Turn, waiting.hand,
                                          middleOfCard(eight, waiting.hand.playerCount)));
    waiting = waitingAfter(keys);
    ASSERT_EQ(waiting.prompt, Prompt::Suit) << keys;
    // The suit shown first depends on the deal, so the expected suits are counted from it.
    int suit = waiting.run.trace.back().at("state").at("suitToMatch");
    for (int step = 1; step <= 2; ++step) {
        keys += " " + scriptOf(keysForPointer(waiting.prompt, waiting.hand, {150, 150, kLeft}));
        waiting = waitingAfter(keys);
        // Suits run from 1 to 4 and wrap: from suit 4, the first click gives (4 - 1 + 1) % 4 + 1 =
        // 1 and the second gives 2.
        EXPECT_EQ(waiting.run.trace.back().at("state").at("suitToMatch"), (suit - 1 + step) % 4 + 1)
            << "after click " << step << " on the box";
    }
    // This point lies outside the suit box, so the mapping gives Enter.
    keys += " " + scriptOf(keysForPointer(waiting.prompt, waiting.hand, {250, 60, kLeft}));
    waiting = waitingAfter(keys);
    EXPECT_NE(waiting.prompt, Prompt::Suit) << "the click beside the box took no suit";
    // Taking the suit must not step it again: it stays two on from the first, so 3 has become (3 +
    // 1) % 4 + 1 = 1.
    EXPECT_EQ(waiting.run.trace.back().at("state").at("suitToMatch"), (suit + 1) % 4 + 1);
}

}  // namespace
}  // namespace skel
