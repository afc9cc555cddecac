// The computer's turn on small fixed hands: which card it lays, when it
// draws or passes, the labels and counts it shows at each pause, its
// messages and tunes, and its choice of suit after an eight.

#include "engine/computer_turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace skel {
namespace {

using enum Suit;
using testing::Layout;
using testing::PauseSeen;
using testing::textAt;
using testing::Tones;

// Each is what labelOf returns: 8 cells of row 19, a slash and 9 cells of row 20. The padding
// blanks count, so leftovers of a longer label, such as the end of EXHAUSTED behind DRAW, make the
// comparison fail.
const std::string kTurn = "COMPUTER/TURN     ";
const std::string kDraw = "COMPUTER/DRAW     ";
const std::string kPass = "PILE    /EXHAUSTED";
const std::string kChange = "SUIT    /CHANGE   ";

const Tones kGoingOutTune = {{750, 5}, {500, 10}, {750, 5}, {500, 10}};

std::string labelOf(const std::vector<std::string>& screen) {
    return textAt(screen, 19, 27, 8) + "/" + textAt(screen, 20, 27, 9);
}

// The number after "Hand" on row 23, or -1 when the text is not there.
int shownCount(const std::vector<std::string>& screen) {
    if (textAt(screen, 23, 27, 4) != "Hand") return -1;
    // Four cells follow the word. A field of blanks trims to nothing and gives -1, because
    // std::stoi would throw on it; blanks before the digits are skipped by std::stoi itself.
    std::string number = testing::rtrim(textAt(screen, 23, 31, 4));
    return number.empty() ? -1 : std::stoi(number);
}

// One turn: the table before it, then what the game state, the screen at each pause and the screen
// at the end must show. The defaults describe a turn in which nothing is laid, nobody goes out and
// nothing is said, so a case names mainly what differs from that.
struct ComputerCase {
    std::string name{};
    Layout table{};
    int passCountBefore = 0;
    bool sound = true;
    CardFace laid{};                   // value 0: nothing laid
    std::vector<Suit> suitsAllowed{};  // the suit to match afterwards is one of these
    std::vector<CardFace> handAfter{};
    int passCountAfter = 0;
    Side wentOut = Side::None;
    // The place of the laid card, counted from 1, or one past the last card when nothing is laid:
    // a pass with two cards in hand ends at 3.
    int handPosAfter = 0;
    // One entry for each pause, in order, paired with countsAtPauses by index; a missing or extra
    // pause fails the case too.
    std::vector<std::string> labelsAtPauses{};
    // The count shown during a pause still includes the card about to be laid and leaves out the
    // one about to be drawn; countAfter is read once the turn is over.
    std::vector<int> countsAtPauses{};
    int countAfter = 0;
    std::string message{};
    Tones tones{};
};

std::vector<ComputerCase> computerCases() {
    std::vector<ComputerCase> cases;
    // Both the five of diamonds (by value) and the two of spades (by suit) match the five of
    // spades; the five stands earlier, at position 2, and is laid. Laying it brings the pass count
    // from 1 back to 0.
    cases.push_back(
        {.name = "first match in hand order, the eight held back",
         .table = {.computer = {{8, Clubs}, {5, Diamonds}, {2, Spades}}, .top = {5, Spades}},
         .passCountBefore = 1,
         .laid = {5, Diamonds},
         .suitsAllowed = {Diamonds},
         .handAfter = {{8, Clubs}, {2, Spades}},
         .handPosAfter = 2,
         .labelsAtPauses = {kTurn},
         .countsAtPauses = {3},
         .countAfter = 2});
    // The search has to go on past the eight at position 1 to the end of the hand before it may
    // settle for the eight.
    cases.push_back(
        {.name = "a match late in the hand beats an earlier eight",
         .table = {.computer = {{8, Hearts}, {9, Hearts}, {5, Clubs}}, .top = {5, Spades}},
         .laid = {5, Clubs},
         .suitsAllowed = {Clubs},
         .handAfter = {{8, Hearts}, {9, Hearts}},
         .handPosAfter = 3,
         .labelsAtPauses = {kTurn},
         .countsAtPauses = {3},
         .countAfter = 2});
    cases.push_back({.name = "a card matching value and suit is an ordinary match",
                     .table = {.computer = {{9, Diamonds}, {5, Hearts}, {2, Hearts}},
                               .top = {5, Spades},
                               .suitToMatch = Hearts},
                     .laid = {5, Hearts},
                     .suitsAllowed = {Hearts},
                     .handAfter = {{9, Diamonds}, {2, Hearts}},
                     .handPosAfter = 2,
                     .labelsAtPauses = {kTurn},
                     .countsAtPauses = {3},
                     .countAfter = 2});
    // The four of hearts shares its suit with the top card, yet it is passed over: the suit to
    // match is diamonds, set here apart from the top card.
    cases.push_back({.name = "the suit set by an eight counts, not the top card's suit",
                     .table = {.computer = {{4, Hearts}, {6, Diamonds}},
                               .top = {8, Hearts},
                               .suitToMatch = Diamonds},
                     .laid = {6, Diamonds},
                     .suitsAllowed = {Diamonds},
                     .handAfter = {{4, Hearts}},
                     .handPosAfter = 2,
                     .labelsAtPauses = {kTurn},
                     .countsAtPauses = {2},
                     .countAfter = 1});
    // Diamonds was to be matched, but the five of hearts fits by value. Afterwards the suit to
    // match follows the laid card, so it becomes hearts.
    cases.push_back({.name = "the top card's value matches whatever the suit to match",
                     .table = {.computer = {{2, Spades}, {5, Hearts}},
                               .top = {5, Spades},
                               .suitToMatch = Diamonds},
                     .laid = {5, Hearts},
                     .suitsAllowed = {Hearts},
                     .handAfter = {{2, Spades}},
                     .handPosAfter = 2,
                     .labelsAtPauses = {kTurn},
                     .countsAtPauses = {2},
                     .countAfter = 1});
    // Spades was to be matched, so it is the one suit not allowed afterwards. The CHANGE pause
    // comes before the card leaves the count, hence 3 at both pauses.
    cases.push_back(
        {.name = "the first eight when nothing else matches, a new suit",
         .table = {.computer = {{9, Hearts}, {8, Clubs}, {8, Spades}}, .top = {5, Spades}},
         .passCountBefore = 1,
         .laid = {8, Clubs},
         .suitsAllowed = {Hearts, Diamonds, Clubs},
         .handAfter = {{9, Hearts}, {8, Spades}},
         .handPosAfter = 2,
         .labelsAtPauses = {kTurn, kChange},
         .countsAtPauses = {3, 3},
         .countAfter = 2});
    cases.push_back({.name = "an eight is laid before any card is drawn",
                     .table = {.computer = {{8, Hearts}, {9, Diamonds}},
                               .top = {5, Spades},
                               .pile = {{4, Spades}}},
                     .laid = {8, Hearts},
                     .suitsAllowed = {Hearts, Diamonds, Clubs},
                     .handAfter = {{9, Diamonds}},
                     .handPosAfter = 1,
                     .labelsAtPauses = {kTurn, kChange},
                     .countsAtPauses = {2, 2},
                     .countAfter = 1});
    // Pile cards are listed in the order they are drawn. The DRAW pauses show 2, 3 and 4, each
    // before its card joins the hand, and the TURN pause shows 5 with the six of spades included.
    cases.push_back({.name = "three draws, only the last one matches",
                     .table = {.computer = {{9, Hearts}, {10, Diamonds}},
                               .top = {5, Spades},
                               .pile = {{2, Hearts}, {3, Diamonds}, {6, Spades}}},
                     .passCountBefore = 1,
                     .laid = {6, Spades},
                     .suitsAllowed = {Spades},
                     .handAfter = {{9, Hearts}, {10, Diamonds}, {2, Hearts}, {3, Diamonds}},
                     .handPosAfter = 5,
                     .labelsAtPauses = {kDraw, kDraw, kDraw, kTurn},
                     .countsAtPauses = {2, 3, 4, 5},
                     .countAfter = 4});
    cases.push_back({.name = "a drawn card matching the top card's value",
                     .table = {.computer = {{9, Hearts}},
                               .top = {5, Spades},
                               .pile = {{5, Clubs}, {1, Spades}}},
                     .laid = {5, Clubs},
                     .suitsAllowed = {Clubs},
                     .handAfter = {{9, Hearts}},
                     .handPosAfter = 2,
                     .labelsAtPauses = {kDraw, kTurn},
                     .countsAtPauses = {1, 2},
                     .countAfter = 1});
    cases.push_back({.name = "a drawn eight is laid with a new suit",
                     .table = {.computer = {{9, Hearts}}, .top = {5, Spades}, .pile = {{8, Clubs}}},
                     .laid = {8, Clubs},
                     .suitsAllowed = {Hearts, Diamonds, Clubs},
                     .handAfter = {{9, Hearts}},
                     .handPosAfter = 2,
                     .labelsAtPauses = {kDraw, kTurn, kChange},
                     .countsAtPauses = {1, 2, 2},
                     .countAfter = 1});
    // The earlier pass count matters in just one of the two cases: drawing a card clears it, so a
    // pass after draws gives 1 from either start, while a pass on an empty pile adds to it, from 0
    // to 1 and from 1 to 2.
    for (int before : {0, 1}) {
        cases.push_back({.name = "two draws, no match, then a pass (pass count before " +
                                 std::to_string(before) + ")",
                         .table = {.computer = {{9, Hearts}},
                                   .top = {5, Spades},
                                   .pile = {{2, Hearts}, {3, Diamonds}}},
                         .passCountBefore = before,
                         .suitsAllowed = {Spades},
                         .handAfter = {{9, Hearts}, {2, Hearts}, {3, Diamonds}},
                         .passCountAfter = 1,
                         .handPosAfter = 4,
                         .labelsAtPauses = {kDraw, kDraw, kPass},
                         .countsAtPauses = {1, 2, 3},
                         .countAfter = 3,
                         .message = "The computer passes..."});
        cases.push_back({.name = "empty pile, no match: a pass (pass count before " +
                                 std::to_string(before) + ")",
                         .table = {.computer = {{9, Hearts}, {10, Diamonds}}, .top = {5, Spades}},
                         .passCountBefore = before,
                         .suitsAllowed = {Spades},
                         .handAfter = {{9, Hearts}, {10, Diamonds}},
                         .passCountAfter = before + 1,
                         .handPosAfter = 3,
                         .labelsAtPauses = {kPass},
                         .countsAtPauses = {2},
                         .countAfter = 2,
                         .message = "The computer passes..."});
    }
    for (bool sound : {true, false}) {
        std::string soundName = sound ? " (sound on)" : " (sound off)";
        // Going out on an eight skips the change of suit: there is no CHANGE pause, the suit to
        // match stays spades although a diamond was laid, and the pass count keeps its 1. The next
        // case, an ordinary last card, sets the suit to diamonds and the pass count to 0.
        cases.push_back({.name = "the only card is an eight" + soundName,
                         .table = {.computer = {{8, Diamonds}}, .top = {5, Spades}},
                         .passCountBefore = 1,
                         .sound = sound,
                         .laid = {8, Diamonds},
                         .suitsAllowed = {Spades},
                         .handAfter = {},
                         .passCountAfter = 1,
                         .wentOut = Side::Computer,
                         .handPosAfter = 1,
                         .labelsAtPauses = {kTurn},
                         .countsAtPauses = {1},
                         .countAfter = 0,
                         .message = "The computer is out of cards!",
                         .tones = sound ? kGoingOutTune : Tones{}});
        // The pile still holds a card, but the hand already has a match, so no DRAW pause is
        // expected and deckTop must not move.
        cases.push_back(
            {.name = "a match as the last card" + soundName,
             .table = {.computer = {{5, Diamonds}}, .top = {5, Spades}, .pile = {{1, Spades}}},
             .passCountBefore = 1,
             .sound = sound,
             .laid = {5, Diamonds},
             .suitsAllowed = {Diamonds},
             .handAfter = {},
             .passCountAfter = 0,
             .wentOut = Side::Computer,
             .handPosAfter = 1,
             .labelsAtPauses = {kTurn},
             .countsAtPauses = {1},
             .countAfter = 0,
             .message = "The computer is out of cards!",
             .tones = sound ? kGoingOutTune : Tones{}});
    }
    return cases;
}

// Gives the player three cards that the layout leaves free, so that a
// redraw of the player's hand would show.
Layout withPlayerHand(Layout table) {
    // Each card exists once, so the player's three must not repeat one from the computer's hand,
    // the pile or the top.
    std::set<int> used;
    for (const auto& card : table.computer) used.insert(testing::cardId(card));
    for (const auto& card : table.pile) used.insert(testing::cardId(card));
    used.insert(testing::cardId(table.top));
    // Tries 11, 8, 5 and 2 of clubs first, then the other suits downwards. In the first case the
    // eight of clubs is taken, so the player gets the 11, 5 and 2 of clubs.
    for (int suit = 4; suit >= 1 && table.player.size() < 3; --suit) {
        for (int value = 11; value >= 1 && table.player.size() < 3; value -= 3) {
            CardFace card{value, suitFromNumber(suit)};
            if (!used.count(testing::cardId(card))) table.player.push_back(card);
        }
    }
    return table;
}

// Copies the top 119 lines of 320 pixels, where the player's hand is drawn; the labels and the
// count lie further down, so a turn may change them without changing this.
std::vector<unsigned char> handAreaPixels() {
    const auto& pixels = machine().screen().pixels();
    return std::vector<unsigned char>(pixels.begin(), pixels.begin() + 320 * 119);
}

TEST(ComputerTurn, LaysDrawsOrPassesAsTheHandAndPileAllow) {
    for (const ComputerCase& c : computerCases()) {
        SCOPED_TRACE(c.name);
        testing::FakeBackend& backend = testing::installTestMachine();
        const Layout table = withPlayerHand(c.table);
        testing::setTable(table);
        gs.passCount = c.passCountBefore;
        gs.soundOn = c.sound;
        // No case expects 9, so a turn that leaves handPos alone is noticed.
        gs.handPos = 9;
        locate(25, 1);
        // An old message on the bottom row: the cases with an empty message pass only if the turn
        // wiped it.
        printText("Invalid card to lay down            ", false);
        const int pileBefore = gs.deckTop;
        const Suit suitBefore = gs.suitToMatch;
        // Cards after the turn, plus the laid one, minus those before: for three draws and a lay 4
        // + 1 - 2 = 3. The pile must shrink by this number.
        const int drawn = static_cast<int>(c.handAfter.size()) + (c.laid.value != 0 ? 1 : 0) -
                          static_cast<int>(c.table.computer.size());
        const std::vector<unsigned char> handArea = handAreaPixels();
        // Switched on after the set-up, so the list holds the turn's own pauses.
        backend.recordPauses = true;

        ASSERT_TRUE(testing::runUntilWait(computerTurn)) << "the turn waited for a key";

        if (c.laid.value != 0) {
            EXPECT_EQ(testing::faceOf(gs.topCard), c.laid);
        } else {
            EXPECT_EQ(testing::faceOf(gs.topCard), c.table.top);
        }
        EXPECT_NE(std::find(c.suitsAllowed.begin(), c.suitsAllowed.end(), gs.suitToMatch),
                  c.suitsAllowed.end())
            << "suit to match " << gs.suitToMatch << " (before " << suitBefore << ")";
        EXPECT_EQ(testing::facesOf(gs.computerHand, gs.computerCount), c.handAfter);
        EXPECT_EQ(gs.deckTop, pileBefore - drawn);
        EXPECT_EQ(gs.passCount, c.passCountAfter);
        EXPECT_EQ(gs.wentOut, c.wentOut);
        EXPECT_EQ(gs.handPos, c.handPosAfter);
        EXPECT_EQ(testing::facesOf(gs.playerHand, gs.playerCount), table.player);

        std::vector<std::string> labels;
        std::vector<int> counts;
        for (const PauseSeen& pause : backend.pauses) {
            labels.push_back(labelOf(pause.screen));
            counts.push_back(shownCount(pause.screen));
            EXPECT_DOUBLE_EQ(pause.durationMs, gs.delaySetting * kPauseStepMs);
        }
        EXPECT_EQ(labels, c.labelsAtPauses);
        EXPECT_EQ(counts, c.countsAtPauses);
        std::vector<std::string> screen = machine().screen().asText();
        EXPECT_EQ(shownCount(screen), c.countAfter);
        EXPECT_EQ(testing::rtrim(screen[24]), c.message);
        EXPECT_EQ(testing::takeTones(), c.tones);
        EXPECT_EQ(handAreaPixels(), handArea) << "the player's hand was drawn over";
    }
}

// The computer's new suit never repeats the suit to match it replaced, and
// each of the other three comes up; the eight's own suit is one of them when
// it differs from the replaced suit.
TEST(ComputerTurn, NewSuitAfterAnEightIsNeverTheFormerSuit) {
    struct Case {
        std::string name;
        Layout table;
        std::set<Suit> expected;
    };
    // The third row tells the suits apart: the top card is the eight of spades, but hearts was
    // set. Spades may come up and hearts, the laid eight's own suit, may not, so what is ruled out
    // is the suit to match and not the top card's suit.
    const Case cases[] = {
        {"eight of clubs over spades",
         {.computer = {{9, Hearts}, {8, Clubs}, {8, Spades}}, .top = {5, Spades}},
         {Hearts, Diamonds, Clubs}},
        {"eight of spades over diamonds",
         {.computer = {{9, Hearts}, {8, Spades}}, .top = {5, Diamonds}},
         {Spades, Hearts, Clubs}},
        {"eight of hearts over hearts set by an eight",
         {.computer = {{9, Diamonds}, {8, Hearts}}, .top = {8, Spades}, .suitToMatch = Hearts},
         {Spades, Diamonds, Clubs}},
    };
    for (const Case& c : cases) {
        std::map<Suit, int> seen;
        // 120 seeds over three suits make about 40 each, so the floor of 20 below catches a
        // lopsided choice. Fixed seeds make the outcome repeatable.
        for (std::uint64_t seed = 1; seed <= 120; ++seed) {
            testing::installTestMachine();
            testing::setTable(c.table);
            seedRandom(seed);
            computerTurn();
            ++seen[gs.suitToMatch];
        }
        // Built before seen[suit] is used below, because operator[] on a map adds an entry for a
        // suit that did not come up, which would hide its absence.
        std::set<Suit> suits;
        for (auto [suit, times] : seen) suits.insert(suit);
        EXPECT_EQ(suits, c.expected) << c.name;
        for (Suit suit : c.expected) EXPECT_GE(seen[suit], 20) << c.name << ", " << suit;
    }
}

// Keys typed while the computer shows a step are thrown away by the pause
// that follows, so the player cannot type ahead into his next turn.
TEST(ComputerTurn, KeysTypedDuringItsStepsAreDiscarded) {
    testing::FakeBackend& backend = testing::installTestMachine();
    // Neither the two of hearts nor the three of diamonds matches, so the pile's three cards are
    // all drawn and there are three DRAW pauses to type in.
    testing::setTable({.computer = {{9, Hearts}, {10, Diamonds}},
                       .top = {5, Spades},
                       .pile = {{2, Hearts}, {3, Diamonds}, {6, Spades}}});
    int typed = 0;
    backend.onPause = [&](KeySink& sink) {
        std::vector<std::string> screen = machine().screen().asText();
        if (labelOf(screen) == kDraw) {
            sink.keyTyped(testing::keyText("Enter"));
            sink.keyTyped(testing::keyText("d"));
            ++typed;
        }
    };
    computerTurn();
    // Shows that the keys were really sent; without this an empty pollKey would prove nothing if
    // no DRAW label had been seen.
    EXPECT_EQ(typed, 3);
    EXPECT_EQ(pollKey(), "") << "a key typed during a DRAW pause survived the turn";
    // 2 held + 3 drawn - 1 laid = 4: the typed keys did not disturb the turn.
    EXPECT_EQ(gs.computerCount, 4);
    EXPECT_EQ(testing::faceOf(gs.topCard), (CardFace{6, Spades}));
}

}  // namespace
}  // namespace skel
