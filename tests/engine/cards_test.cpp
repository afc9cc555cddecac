// The card model: the tables, the shuffle, the deal with its first top card,
// drawing and closing a hand's gap.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace skel {
namespace {

using enum Suit;
using testing::installTestMachine;

std::vector<int> deckAsVector() {
    return std::vector<int>(gs.deckOrder.begin() + 1, gs.deckOrder.end());
}

std::vector<int> sortedDeck() {
    std::vector<int> order = deckAsVector();
    std::sort(order.begin(), order.end());
    return order;
}

std::vector<int> oneToFortyFour() {
    std::vector<int> all(kDeckSize);
    for (int i = 0; i < kDeckSize; ++i) all[static_cast<std::size_t>(i)] = i + 1;
    return all;
}

std::multiset<std::pair<int, Suit>> facesAt(int firstPosition, int lastPosition) {
    std::multiset<std::pair<int, Suit>> faces;
    for (int p = firstPosition; p <= lastPosition; ++p) {
        int id = gs.deckOrder[p];
        faces.emplace(gs.cardValue[id], gs.cardSuit[id]);
    }
    return faces;
}

TEST(CardTables, EachCardIdGetsItsValueAndSuit) {
    struct Case {
        int id, value;
        Suit suit;
    };
    const Case cases[] = {{1, 1, Spades},  {8, 8, Spades},   {11, 11, Spades},  {12, 1, Hearts},
                          {19, 8, Hearts}, {22, 11, Hearts}, {23, 1, Diamonds}, {30, 8, Diamonds},
                          {34, 1, Clubs},  {41, 8, Clubs},   {44, 11, Clubs}};
    installTestMachine();
    buildCardTables();
    for (const Case& c : cases) {
        EXPECT_EQ(gs.cardValue[c.id], c.value) << "CardId " << c.id;
        EXPECT_EQ(gs.cardSuit[c.id], c.suit) << "CardId " << c.id;
    }
    std::set<std::pair<int, Suit>> faces;
    std::vector<int> eights;
    for (int id = 1; id <= kDeckSize; ++id) {
        faces.emplace(gs.cardValue[id], gs.cardSuit[id]);
        if (gs.cardValue[id] == 8) eights.push_back(id);
    }
    EXPECT_EQ(faces.size(), 44u) << "a value and suit appears twice";
    EXPECT_EQ(eights, (std::vector<int>{8, 19, 30, 41}));
}

TEST(CardPoints, EightCountsTwentyFiveOthersTheirValue) {
    struct Case {
        int value, points;
    };
    for (Case c : {Case{1, 1}, Case{7, 7}, Case{8, 25}, Case{9, 9}, Case{11, 11}}) {
        EXPECT_EQ(cardPoints(c.value), c.points) << "value " << c.value;
    }
}

TEST(RandomInt, StaysWithinOneToNAndReachesBothEnds) {
    installTestMachine();
    for (int n : {1, 4, 29, 44}) {
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) {
            int r = randomInt(n);
            ASSERT_GE(r, 1) << "n " << n;
            ASSERT_LE(r, n) << "n " << n;
            seen.insert(r);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(n)) << "n " << n;
    }
}

TEST(ShuffleDeck, PlacesEveryCardOnceAndShowsADotPerCard) {
    const std::string expected = "Mixing the deck " + [] {
        std::string dots;
        for (int i = 0; i < 44; ++i) dots += ". ";
        return dots;
    }();
    for (int second : {0, 1, 3600, 45296, 86399}) {
        installTestMachine(second);
        gs.deckOrder.fill(7);  // a stale deck must not survive the shuffle
        shuffleDeck();
        EXPECT_EQ(sortedDeck(), oneToFortyFour()) << "second " << second;
        std::vector<std::string> screen = machine().screen().asText();
        std::string shown = screen[0] + screen[1] + screen[2];
        EXPECT_EQ(shown.substr(0, expected.size()), expected) << "second " << second;
        EXPECT_EQ(testing::rtrim(shown), testing::rtrim(expected)) << "second " << second;
        EXPECT_EQ(testing::rtrim(screen[3]), "") << "second " << second;
        // The line was ended after the last dot.
        EXPECT_EQ(machine().screen().cursorRow(), 4) << "second " << second;
        EXPECT_EQ(machine().screen().cursorColumn(), 1) << "second " << second;
    }
}

TEST(DealHands, ServesThePlayerFirstAndTurnsUpANonEight) {
    for (int second : {0, 59, 3601, 43200, 50000, 86399}) {
        installTestMachine(second);
        buildCardTables();
        shuffleDeck();
        dealHands();
        SCOPED_TRACE("second " + std::to_string(second));
        EXPECT_EQ(gs.playerCount, 7);
        EXPECT_EQ(gs.computerCount, 7);
        EXPECT_EQ(gs.deckTop, 29);
        for (int k = 1; k <= 7; ++k) {
            EXPECT_EQ(gs.playerHand[k], gs.deckOrder[46 - 2 * k]) << "player position " << k;
            EXPECT_EQ(gs.computerHand[k], gs.deckOrder[45 - 2 * k]) << "computer position " << k;
        }
        EXPECT_EQ(gs.topCard, gs.deckOrder[30]);
        EXPECT_NE(gs.cardValue[gs.topCard], 8);
        EXPECT_EQ(gs.suitToMatch, gs.cardSuit[gs.topCard]);
        // The dealt cards keep the faces they were built with.
        for (int p = 31; p <= 44; ++p) {
            int id = gs.deckOrder[p];
            EXPECT_EQ(gs.cardValue[id], (id - 1) % 11 + 1) << "CardId " << id;
            EXPECT_EQ(gs.cardSuit[id], suitFromNumber((id - 1) / 11 + 1)) << "CardId " << id;
        }
    }
}

// Decks laid out by hand: which CardIds stand at positions 1..29, at the
// turn-up position 30 and in the hands (31..44).
struct ExchangeCase {
    std::string name;
    std::vector<int> pile;  // positions 1..29
    int turnUp;             // position 30
};

std::vector<ExchangeCase> exchangeCases() {
    std::vector<ExchangeCase> cases;
    // Only one eight in the pile's reach: the one at the turn-up place.
    {
        ExchangeCase c{"one eight at the turn-up place", {}, 8};
        for (int id = 9; c.pile.size() < 29; ++id) {
            if (id != 19 && id != 30 && id != 41) c.pile.push_back(id);
        }
        cases.push_back(c);
    }
    // Every other eight waits in the pile, so an exchange may bring up
    // another eight and the test must run again.
    {
        ExchangeCase c{"all four eights within reach", {19, 30, 41}, 8};
        for (int id = 1; c.pile.size() < 29; ++id) {
            if (id != 8 && id != 19 && id != 30 && id != 41) c.pile.push_back(id);
        }
        cases.push_back(c);
    }
    return cases;
}

TEST(DealHands, AnEightAtTheTurnUpPlaceTradesFacesWithAPileCard) {
    for (const ExchangeCase& c : exchangeCases()) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(c.name + ", seed " + std::to_string(seed));
            installTestMachine();
            buildCardTables();
            std::set<int> placed(c.pile.begin(), c.pile.end());
            placed.insert(c.turnUp);
            for (int p = 1; p <= 29; ++p) gs.deckOrder[p] = c.pile[static_cast<std::size_t>(p - 1)];
            gs.deckOrder[30] = c.turnUp;
            int p = 31;
            for (int id = 1; id <= kDeckSize; ++id) {
                if (!placed.count(id)) gs.deckOrder[p++] = id;
            }
            ASSERT_EQ(p, 45);
            const std::vector<int> orderBefore = deckAsVector();
            const CardTable valuesBefore = gs.cardValue;
            const SuitTable suitsBefore = gs.cardSuit;
            const auto pileFacesBefore = facesAt(1, 30);
            seedRandom(seed);
            dealHands();

            EXPECT_EQ(deckAsVector(), orderBefore) << "the CardIds must stay where they are";
            EXPECT_EQ(gs.topCard, c.turnUp);
            EXPECT_NE(gs.cardValue[gs.topCard], 8);
            EXPECT_EQ(gs.suitToMatch, gs.cardSuit[gs.topCard]);
            EXPECT_EQ(facesAt(1, 30), pileFacesBefore) << "faces were only exchanged";
            int changed = 0;
            for (int position = 1; position <= 44; ++position) {
                int id = gs.deckOrder[position];
                bool same =
                    gs.cardValue[id] == valuesBefore[id] && gs.cardSuit[id] == suitsBefore[id];
                if (position > 30) {
                    EXPECT_TRUE(same) << "dealt CardId " << id << " changed its face";
                } else if (!same) {
                    ++changed;
                }
            }
            EXPECT_GE(changed, 2);
            if (c.name == "one eight at the turn-up place") {
                // Exactly one exchange: the eight's face went to one pile card.
                EXPECT_EQ(changed, 2);
                int eightsInPile = 0;
                for (int position = 1; position <= 29; ++position) {
                    int id = gs.deckOrder[position];
                    if (gs.cardValue[id] == 8) {
                        ++eightsInPile;
                        EXPECT_EQ(gs.cardSuit[id], Spades);
                        EXPECT_EQ(gs.cardValue[8], valuesBefore[id]);
                        EXPECT_EQ(gs.cardSuit[8], suitsBefore[id]);
                    }
                }
                EXPECT_EQ(eightsInPile, 1);
            }
        }
    }
}

TEST(DrawCard, TakesTheCardAtDeckTopToTheEndOfTheHand) {
    struct Case {
        std::string name;
        int deckTop;
        int count;
    };
    const Case cases[] = {{"full pile", 29, 7},
                          {"last card of the pile", 1, 3},
                          {"hand of one", 12, 1},
                          {"long hand", 5, 30}};
    for (const Case& c : cases) {
        installTestMachine();
        for (int p = 1; p <= kDeckSize; ++p) gs.deckOrder[p] = kDeckSize + 1 - p;
        gs.deckTop = c.deckTop;
        CardTable hand{};
        for (int i = 1; i <= c.count; ++i) hand[i] = 100 + i;
        int count = c.count;
        const int expectedCard = gs.deckOrder[c.deckTop];
        drawCard(hand, count);
        EXPECT_EQ(count, c.count + 1) << c.name;
        EXPECT_EQ(hand[count], expectedCard) << c.name;
        EXPECT_EQ(gs.deckTop, c.deckTop - 1) << c.name;
        for (int i = 1; i <= c.count; ++i)
            EXPECT_EQ(hand[i], 100 + i) << c.name << " position " << i;
    }
}

TEST(RemoveFromHand, ClosesTheGapKeepingTheOrder) {
    struct Case {
        std::string name;
        int count;     // before the card was laid
        int position;  // the card laid
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"third of five", 5, 3, {1, 2, 4, 5}},
        {"first of five", 5, 1, {2, 3, 4, 5}},
        {"last of five", 5, 5, {1, 2, 3, 4}},
        {"first of two", 2, 1, {2}},
        {"nineteenth of twenty",
         20,
         19,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20}},
    };
    for (bool computer : {false, true}) {
        for (const Case& c : cases) {
            std::string name = c.name + (computer ? " (computer)" : " (player)");
            installTestMachine();
            CardTable& hand = computer ? gs.computerHand : gs.playerHand;
            int& count = computer ? gs.computerCount : gs.playerCount;
            for (int i = 1; i <= c.count; ++i) hand[i] = i;
            count = c.count - 1;
            if (computer) {
                removeFromComputerHand(c.position);
            } else {
                removeFromPlayerHand(c.position);
            }
            std::vector<int> now(hand.begin() + 1, hand.begin() + 1 + count);
            EXPECT_EQ(now, c.expected) << name;
            // The old last place keeps a stale copy, which nothing reads.
            EXPECT_EQ(hand[c.count], c.count) << name;
        }
    }
}

}  // namespace
}  // namespace skel
