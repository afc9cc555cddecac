// Hints name exactly the cards the rules accept: over a table of states the
// pure function gives the positions a player could lay, and on each state
// the player's turn itself lays every card named and refuses every other.

#include "engine/hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/hand.h"
#include "engine/player_turn.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/case_name.h"

namespace skel {
namespace {

using enum Suit;

struct HintCase {
    std::string name;
    testing::Layout table;
    std::vector<int> playable;

    friend void PrintTo(const HintCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<HintCase> hintCases() {
    return {
        {"the top card's value", {.player = {{5, Hearts}, {9, Clubs}, {5, Clubs}}}, {1, 3}},
        {"the top card's suit", {.player = {{2, Spades}, {9, Clubs}, {11, Spades}}}, {1, 3}},
        {"an eight on anything", {.player = {{8, Hearts}, {9, Clubs}, {3, Diamonds}}}, {1}},
        {"nothing matches", {.player = {{2, Hearts}, {9, Clubs}, {3, Diamonds}}}, {}},
        {"after an eight the suit named, not the eight's",
         {.player = {{8, Clubs}, {4, Spades}, {4, Diamonds}, {10, Diamonds}},
          .top = {8, Spades},
          .suitToMatch = Diamonds},
         {1, 3, 4}},
        {"an eight on an eight",
         {.player = {{8, Hearts}, {2, Clubs}}, .top = {8, Spades}, .suitToMatch = Clubs},
         {1, 2}},
        {"every card",
         {.player = {{5, Hearts}, {2, Spades}, {8, Clubs}, {5, Diamonds}}},
         {1, 2, 3, 4}},
        {"one card left", {.player = {{7, Spades}}}, {1}},
        {"a second row of the hand",
         {.player = {{2, Hearts},   {3, Hearts},   {4, Hearts},   {6, Hearts},    {7, Hearts},
                     {9, Hearts},   {10, Hearts},  {2, Diamonds}, {3, Diamonds},  {4, Diamonds},
                     {6, Diamonds}, {7, Diamonds}, {9, Diamonds}, {10, Diamonds}, {2, Clubs},
                     {3, Clubs},    {4, Clubs},    {6, Clubs},    {7, Spades},    {5, Clubs}}},
         {19, 20}},
    };
}

class Hints : public ::testing::TestWithParam<HintCase> {};

TEST_P(Hints, NameThePositionsTheRulesAccept) {
    const HintCase& c = GetParam();
    testing::installTestMachine();
    testing::setTable(c.table);
    EXPECT_EQ(playableCards(gs), c.playable);
    EXPECT_EQ(playableCards(c.table.player, c.table.top.value,
                            c.table.suitToMatch == None ? c.table.top.suit : c.table.suitToMatch),
              c.playable);
}

// The turn itself, on the same table: the cursor taken to each card and
// Enter typed (and Enter again for an eight's suit); a card laid ends the
// turn, a refused one leaves it waiting for a key that does not come.
TEST_P(Hints, AreWhatThePlayersTurnLaysAndRefuses) {
    const HintCase& c = GetParam();
    std::vector<int> laid;
    for (int position = 1; position <= static_cast<int>(c.table.player.size()); ++position) {
        testing::FakeBackend& backend = testing::installTestMachine();
        testing::setTable(c.table);
        std::string keys;
        for (int i = 1; i < position; ++i) keys += "Right ";
        keys += "Enter Enter";
        backend.bursts = testing::burstsOf(keys);
        ASSERT_EQ(handPositionUnderCursor(gs.cursorX, gs.cursorY), 1);
        if (testing::runUntilWait(playerTurn)) laid.push_back(position);
    }
    EXPECT_EQ(laid, c.playable);
}

INSTANTIATE_TEST_SUITE_P(States, Hints, ::testing::ValuesIn(hintCases()), testing::CaseNamed{});

// The places a hint marks are the cards' own: every pixel of a card's place
// is found on that card, and the places of a hand do not overlap.
TEST(HandCardPlace, IsWhereThePositionIsFound) {
    for (int count : {1, 2, 7, 18, 19, 30, 36}) {
        for (int position = 1; position <= count; ++position) {
            HandCardPlace place = handCardPlace(position, count);
            ASSERT_GT(place.width, 0) << position << " of " << count;
            for (int y = place.y; y < place.y + place.height; ++y) {
                for (int x = place.x; x < place.x + place.width; ++x) {
                    ASSERT_EQ(handPositionAt(x, y, count), position)
                        << x << "," << y << " of " << count;
                }
            }
        }
        EXPECT_EQ(handCardPlace(count + 1, count).width, 0);
        EXPECT_EQ(handCardPlace(0, count).width, 0);
    }
}

}  // namespace
}  // namespace skel
