// Clicks, wheel steps and taps become the keys a player would type. Each case
// is read against the screen of a headless run; the keys the mapping names
// are then played in the same game, which must do what the click meant.

#include "comforts/pointer_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/hand.h"
#include "display/table.h"
#include "engine/pause.h"
#include "engine/tally.h"
#include "pc/key_script.h"
#include "pc/text_place.h"
#include "screens/dialogs.h"
#include "screens/startup.h"
#include "tests/support/game_process.h"
#include "tests/support/hand_places.h"
#include "tests/support/key_names.h"

namespace skel {
namespace {

using skel::testing::GameRun;
using skel::testing::playHeadless;

using testing::scriptOf;

// Keeps the whole run beside the view built from it, so that a test can read the prompt, any state
// field of the trace and the screen of the same moment.
struct Waiting {
    GameRun run;
    Prompt prompt = Prompt::None;
    HandView hand;
};

// Where a headless run of the keys waits, as the mapping sees it.
Waiting waitingAfter(const std::string& keys) {
    // The game is played afresh from its first key on each call, so callers pass the full script
    // so far and not just the keys they add.
    Waiting waiting{playHeadless(keys), Prompt::None, {}};
    const nlohmann::json& last = waiting.run.trace.back();
    // The trace holds the prompt by name; a name that promptFromName does not know counts as
    // Prompt::None.
    waiting.prompt = promptFromName(last.at("prompt").get<std::string>()).value_or(Prompt::None);
    const nlohmann::json& state = last.at("state");
    // The state's delay is a multiple of kDelayUnit, while the view holds the digit the delay
    // question shows, hence the division.
    waiting.hand = HandView{state.at("playerCount"), state.at("cursorX"), state.at("cursorY"),
                            state.at("delaySetting").get<int>() / kDelayUnit};
    return waiting;
}

// Twelve draws after the start of a game, enough to run the hand past the 18 places of the first
// row. As a file constant it outlives the pointer taken from it with c_str() below.
const std::string kDrawTwelve = "2 d d d d d d d d d d d d";

// One click read against a made-up prompt and hand, with no game behind it. The hand is card
// count, cursor x, cursor y and delay digit; a row that leaves the digit out gets HandView's
// default, which the delay rows expect to be 4.
struct ClickCase {
    const char* name;
    Prompt prompt;
    HandView hand;
    PointerEvent event;
    const char* want;  // as a key script; "" for no keys
};

constexpr PointerButton kLeft = PointerButton::Left;
constexpr PointerButton kRight = PointerButton::Right;

// A point at pixel (dx, dy) of the text cell at row and column; on a text, a
// number of cells from its first one (before it when negative). The clicks on
// texts follow the places their printers give them.
PointerEvent inCell(int row, int column, int dx, int dy, PointerButton button = kLeft) {
    // Rows and columns count from 1 and pixels from 0, with cells 8 pixels square: row 25, column
    // 1 with dx 7 and dy 0 is pixel (7, 192). dx and dy stay in 0 to 7, or the point falls in a
    // neighbouring cell.
    return PointerEvent{8 * (column - 1) + dx, 8 * (row - 1) + dy, button};
}
// Takes offsets outside the text too, to test its edges: offset -1 with dx 7 is the pixel column
// just left of the first letter.
PointerEvent onText(const TextPlace& place, int cells, int dx, int dy,
                    PointerButton button = kLeft) {
    return inCell(place.row, place.column + cells, dx, dy, button);
}
// Offsets count from 0, so the last letter is at size - 1, and lastCell + 1 is the first cell to
// the right of the text.
int lastCell(const TextPlace& place) {
    return static_cast<int>(place.text.size()) - 1;
}

TEST(PointerKeys, ClicksAreTheKeysOfTheirScreen) {
    // Seven cards in one row with the cursor on the first. Cards stand 16 pixels apart, so cursor
    // x 5 is the first card and 37 the third.
    const HandView seven{7, 5, 49};
    // The hand is a ring and the keys take the shorter way round: from card 1 of 7, card 4 is
    // three Rights, but card 5 is three Lefts by way of 7 and 6. In the 25-card row the cursor x
    // of 53 in the second row is position 22; the click at x 200 in the first row is position 13,
    // so nine Lefts. A card ends where the next one covers it, and the last card shows its full
    // width, up to x 136 with seven cards.
    const ClickCase cases[] = {
        {"menu line 1", Prompt::Menu, {}, onText(kMenuChoices[0], 5, 4, 3), "1"},
        {"menu line 2, first column in the border",
         Prompt::Menu,
         {},
         inCell(kMenuChoices[1].row, kMenuBorderLeft + 1, 0, 0),
         "2"},
        {"menu line 3, last column in the border",
         Prompt::Menu,
         {},
         inCell(kMenuChoices[2].row, kMenuBorderRight - 1, 7, 7),
         "3"},
        {"menu title", Prompt::Menu, {}, {100, 55, kLeft}, ""},
        {"menu prompt", Prompt::Menu, {}, {110, 115, kLeft}, ""},
        {"menu line 2 left of the border",
         Prompt::Menu,
         {},
         inCell(kMenuChoices[1].row, kMenuBorderLeft - 2, 6, 3),
         ""},
        {"menu line 2, right button",
         Prompt::Menu,
         {},
         onText(kMenuChoices[1], 5, 4, 3, kRight),
         ""},
        {"menu line 2, wheel",
         Prompt::Menu,
         {},
         onText(kMenuChoices[1], 5, 4, 3, PointerButton::WheelDown),
         ""},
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
        {"Q-QUIT, its Q", Prompt::Turn, seven, onText(kQuitWordOnTable, 0, 1, 2), "Q"},
        {"Q-QUIT, its last T", Prompt::Turn, seven,
         onText(kQuitWordOnTable, lastCell(kQuitWordOnTable), 7, 7), "Q"},
        {"right of Q-QUIT", Prompt::Turn, seven,
         onText(kQuitWordOnTable, lastCell(kQuitWordOnTable) + 1, 0, 2), ""},
        {"above Q-QUIT", Prompt::Turn, seven,
         inCell(kQuitWordOnTable.row - 1, kQuitWordOnTable.column + 2, 6, 7), ""},
        {"Q-QUIT, right button", Prompt::Turn, seven, onText(kQuitWordOnTable, 2, 6, 2, kRight),
         "D"},
        {"(Q TO QUIT) under the totals",
         Prompt::AnotherRound,
         {},
         onText(kQuitWordAtTally, 0, 6, 6),
         "Q"},
        {"beside (Q TO QUIT)",
         Prompt::AnotherRound,
         {},
         onText(kQuitWordAtTally, lastCell(kQuitWordAtTally) + 2, 0, 6),
         "Space"},
        {"quit question, its Y", Prompt::Quit, seven, onText(kQuitYes, 0, 2, 3), "Y"},
        {"quit question, the bracket before Y", Prompt::Quit, seven, onText(kQuitYes, -1, 7, 0),
         ""},
        {"quit question, its N", Prompt::Quit, seven, onText(kQuitNo, 0, 2, 7), "N"},
        {"quit question, the bracket after N", Prompt::Quit, seven, onText(kQuitNo, 1, 0, 3), ""},
        {"quit question, the slash", Prompt::Quit, seven, onText(kQuitYes, 1, 4, 3), ""},
        {"quit question, its words", Prompt::Quit, seven, onText(kQuitQuestion, 9, 4, 3), ""},
        {"quit question, a card", Prompt::Quit, seven, {8, 30, kLeft}, ""},
        {"quit question, Y by the right button", Prompt::Quit, seven,
         onText(kQuitYes, 0, 2, 3, kRight), ""},
        {"quit question, wheel", Prompt::Quit, seven,
         onText(kQuitYes, 0, 2, 3, PointerButton::WheelUp), ""},
        {"delay question, a click takes the shown digit",
         Prompt::Delay,
         seven,
         {8, 30, kLeft},
         "4"},
        {"delay question, its 1", Prompt::Delay, seven, onText(kDelayOne, 0, 5, 3), "1"},
        {"delay question, its 9", Prompt::Delay, seven, onText(kDelayNine, 0, 4, 3), "9"},
        {"delay question, the dash", Prompt::Delay, seven, onText(kDelayOne, 1, 4, 3), "4"},
        // The wheel steps the digit shown without a key (delay_dial_test).
        {"delay question, wheel up", Prompt::Delay, seven, {8, 30, PointerButton::WheelUp}, ""},
        {"delay question, wheel down", Prompt::Delay, seven, {8, 30, PointerButton::WheelDown}, ""},
        {"delay question, a click takes the digit shown",
         Prompt::Delay,
         {7, 5, 49, 7},
         {8, 30, kLeft},
         "7"},
        {"delay question, right button", Prompt::Delay, seven, {8, 30, kRight}, ""},
        {"outside the screen", Prompt::Continue, {}, {320, 10, kLeft}, ""},
    };
    for (const ClickCase& c : cases) {
        // scriptOf gives a string, so the text is compared and not the pointer, and no keys at all
        // compare equal to "".
        EXPECT_EQ(scriptOf(keysForPointer(c.prompt, c.hand, c.event)), c.want) << c.name;
    }
}

// The middle of the part of hand position p that shows, with count cards.
PointerEvent middleOfCard(int p, int count) {
    // Positions count from 1, 18 to a row: position 20 is row 2, column 2.
    int row = p > 18 ? 2 : 1;
    int column = p - 18 * (row - 1);
    // The next card covers all but a strip of the one before it. The last card of the hand and the
    // one in column 18 have none over them and show whole, so their middle lies further right: 20
    // pixels in, not 8.
    bool lastOfRow = p == count || column == 18;
    return PointerEvent{
        testing::kCardLeftX[static_cast<std::size_t>(column - 1)] + (lastOfRow ? 20 : 8),
        testing::kCardTopY[static_cast<std::size_t>(row - 1)] + 23, kLeft};
}

// The state has the cursor in pixels; this makes it a hand position from 1, to compare with the
// position clicked.
int positionUnderCursor(const nlohmann::json& state) {
    return handPositionUnderCursor(state.at("cursorX").get<int>(), state.at("cursorY").get<int>());
}

// Every place of a one-row and a two-row hand, the cursor starting on the
// first card and on a later one: the keys bring the cursor onto the clicked
// card, and with Enter the game lays that very card or refuses it.
TEST(PointerKeys, KeysOfAClickReachTheClickedCard) {
    // Each start is a whole script from the menu, since the replays below put the click's keys
    // after it.
    const char* starts[] = {"2", "2 Right Right", kDrawTwelve.c_str(),
                            "2 d d d d d d d d d d d d Left"};
    for (const char* start : starts) {
        Waiting waiting = waitingAfter(start);
        ASSERT_EQ(waiting.prompt, Prompt::Turn) << start;
        // Refers into waiting's trace, so waiting must stay as it is through the loop; the replays
        // go into moved and laid instead.
        const nlohmann::json& before = waiting.run.trace.back().at("state");
        int count = waiting.hand.playerCount;
        for (int p = 1; p <= count; ++p) {
            std::vector<std::string> keys =
                keysForPointer(Prompt::Turn, waiting.hand, middleOfCard(p, count));
            // Stops the test here, because back() and end() - 1 below need at least one key.
            ASSERT_FALSE(keys.empty()) << start << ", position " << p;
            ASSERT_EQ(keys.back(), "\r") << start << ", position " << p;
            // The keys without the closing Enter, to see where the cursor goes before anything is
            // laid. Empty when the clicked card is already under the cursor.
            std::string moves = scriptOf({keys.begin(), keys.end() - 1});
            GameRun moved = playHeadless(std::string(start) + " " + moves + " x");
            EXPECT_EQ(positionUnderCursor(moved.trace.back().at("state")), p)
                << start << ", position " << p << ", keys " << moves;
            // The same start again, now with the Enter, so the lay is judged apart from the moves.
            Waiting laid = waitingAfter(std::string(start) + " " + scriptOf(keys) + " x");
            const nlohmann::json& after = laid.run.trace.back().at("state");
            // The card's number, not its position; position p is at index p - 1 of the hand.
            int clicked = before.at("playerHand").at(static_cast<std::size_t>(p - 1));
            // Three endings are right, depending on the card: refused, with the hand unchanged; an
            // eight, which waits for a suit with the card on top; or laid, with the hand one card
            // shorter. Index 24 is screen row 25.
            if (laid.run.screen.at(24).find("Invalid card to lay down") != std::string::npos) {
                EXPECT_EQ(after.at("playerHand"), before.at("playerHand")) << start << ", " << p;
            } else if (laid.prompt == Prompt::Suit) {
                EXPECT_EQ(after.at("topCard"), clicked) << start << ", position " << p;
            } else {
                std::vector<int> hand = after.at("playerHand").get<std::vector<int>>();
                // The count shows that just one card went, the check after it that it was the
                // clicked one.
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
    // Grows by each step's keys and is replayed whole each time, so it must stay in step with
    // waiting.
    std::string keys = "2";
    Waiting waiting = waitingAfter(keys);
    // The position of an eight in the hand, not its card number; 0 while none is found.
    int eight = 0;
    // Looks through the hand before each draw and stops at the first eight, so waiting still shows
    // the hand in which it was found.
    for (int draws = 0; eight == 0 && draws < 29; ++draws) {
        const nlohmann::json& state = waiting.run.trace.back().at("state");
        for (int p = 1; p <= waiting.hand.playerCount && eight == 0; ++p) {
            int card = state.at("playerHand").at(static_cast<std::size_t>(p - 1));
            // cardValue is indexed by card number less one, not by place in the hand.
            if (state.at("cardValue").at(static_cast<std::size_t>(card - 1)) == 8) eight = p;
        }
        if (eight == 0) {
            keys += " d";
            waiting = waitingAfter(keys);
        }
    }
    // Must end the test: position 0 would make middleOfCard index its table with column - 1, below
    // its start.
    ASSERT_NE(eight, 0) << "no eight in the whole pile";
    keys += " " + scriptOf(keysForPointer(Prompt::Turn, waiting.hand,
                                          middleOfCard(eight, waiting.hand.playerCount)));
    waiting = waitingAfter(keys);
    ASSERT_EQ(waiting.prompt, Prompt::Suit) << keys;
    // The suit shown before any click on the box, from which the expected ones are counted.
    int suit = waiting.run.trace.back().at("state").at("suitToMatch");
    for (int step = 1; step <= 2; ++step) {
        keys += " " + scriptOf(keysForPointer(waiting.prompt, waiting.hand, {150, 150, kLeft}));
        waiting = waitingAfter(keys);
        // Suits run from 1 to 4 and wrap. From suit 3 the first click gives (3 - 1 + 1) % 4 + 1 =
        // 4, the second (3 - 1 + 2) % 4 + 1 = 1.
        EXPECT_EQ(waiting.run.trace.back().at("state").at("suitToMatch"), (suit - 1 + step) % 4 + 1)
            << "after click " << step << " on the box";
    }
    keys += " " + scriptOf(keysForPointer(waiting.prompt, waiting.hand, {250, 60, kLeft}));
    waiting = waitingAfter(keys);
    EXPECT_NE(waiting.prompt, Prompt::Suit) << "the click beside the box took no suit";
    // The same value as after the second step, (suit - 1 + 2) % 4 + 1: the click beside the box
    // must take the suit shown and not step it once more.
    EXPECT_EQ(waiting.run.trace.back().at("state").at("suitToMatch"), (suit + 1) % 4 + 1);
}

// The prompts a mouse-only player meets on the way out, played from the keys
// each click becomes at the prompt of that moment: each step must reach the
// prompt, and the screen, that typing its keys does. The delay question by
// the wheel and a click is delay_dial_test's.
TEST(PointerKeys, QuitQuestionAnsweredByClicks) {
    // One click with the prompt and message line it must lead to. The steps share one game, so
    // their order matters: the N has to bring back the turn before Q-QUIT can be clicked again.
    struct Step {
        const char* name;
        PointerEvent click;
        Prompt then;
        const char* messageLine;  // what row 25 then holds, leading and trailing blanks cut
    };
    // Offset 2 is inside the word, past its first letter, so this click also shows that more than
    // the leading Q answers.
    const PointerEvent qQuit = onText(kQuitWordOnTable, 2, 6, 2);
    const PointerEvent wheelUp{100, 100, PointerButton::WheelUp};
    const Step steps[] = {
        {"Q-QUIT", qQuit, Prompt::Quit, "Do you really want to quit (Y/N)?"},
        {"the words of the question", onText(kQuitQuestion, 4, 4, 3), Prompt::Quit,
         "Do you really want to quit (Y/N)?"},
        {"the question's N", onText(kQuitNo, 0, 4, 3), Prompt::Turn, ""},
        {"the wheel at the turn moves the cursor only", wheelUp, Prompt::Turn, ""},
        {"Q-QUIT again", qQuit, Prompt::Quit, "Do you really want to quit (Y/N)?"},
        {"the question's Y", onText(kQuitYes, 0, 2, 3), Prompt::Menu, ""},
    };
    std::string keys = "2";
    Waiting waiting = waitingAfter(keys);
    for (const Step& step : steps) {
        // Read against the prompt the previous step reached. The script grows from "2" to "2 Q",
        // stays so for the click on the words, then becomes "2 Q N", "2 Q N Left", "2 Q N Left Q"
        // and "2 Q N Left Q Y".
        std::string script = scriptOf(keysForPointer(waiting.prompt, waiting.hand, step.click));
        // A click that types nothing leaves the script as it was, and the replay must then wait at
        // the same prompt.
        if (!script.empty()) keys += " " + script;
        waiting = waitingAfter(keys);
        EXPECT_EQ(waiting.prompt, step.then) << step.name << ", keys " << keys;
        // The message line is compared at the turn and the quit question; the last step's empty
        // one is not read.
        if (step.then != Prompt::Menu) {
            std::string line = waiting.run.screen.at(24);
            // On a row of blanks the search finds nothing and returns npos, so this erases the
            // whole line; the next erase then starts at npos + 1, which is 0, and leaves it empty,
            // equal to the "" of the turn steps.
            line.erase(0, line.find_first_not_of(' '));
            line.erase(line.find_last_not_of(' ') + 1);
            EXPECT_EQ(line, step.messageLine) << step.name;
        }
    }
}

}  // namespace
}  // namespace skel
