#include "engine/cards.h"

#include <utility>

#include "engine/rules.h"
#include "pc/services.h"

namespace skel {

int randomInt(int n) {
    return static_cast<int>(randomUnit() * n) + 1;
}

void buildCardTables() {
    int value = 0;
    Suit suit = Suit::Spades;
    for (int card = 1; card <= kDeckSize; ++card) {
        ++value;
        if (value > 11) {
            value = 1;
            suit = nextSuit(suit);
        }
        gs.cardValue[card] = value;
        gs.cardSuit[card] = suit;
    }
}

// Fills empty places at random; the dots show progress while the last few
// places take many draws to hit.
void shuffleDeck() {
    clearScreen();
    printText("Mixing the deck ", false);
    for (int position = 1; position <= kDeckSize; ++position) gs.deckOrder[position] = 0;
    for (int card = 1; card <= kDeckSize; ++card) {
        int position = randomInt(kDeckSize);
        while (gs.deckOrder[position] != 0) position = randomInt(kDeckSize);
        gs.deckOrder[position] = card;
        printText(". ", false);
    }
    printText("", true);
}

// The first top card is never an eight: an eight at the turn-up place trades
// its value and suit with a card of the pile, which leaves both hands alone.
void dealHands() {
    gs.playerCount = 7;
    gs.computerCount = 7;
    gs.deckTop = kDeckSize;
    for (int k = 1; k <= 7; ++k) {
        gs.playerHand[k] = gs.deckOrder[gs.deckTop];
        gs.computerHand[k] = gs.deckOrder[gs.deckTop - 1];
        gs.deckTop -= 2;
    }
    while (gs.cardValue[gs.deckOrder[gs.deckTop]] == kWildValue) {
        int p = randomInt(29);
        int a = gs.deckOrder[p];
        int b = gs.deckOrder[gs.deckTop];
        std::swap(gs.cardValue[a], gs.cardValue[b]);
        std::swap(gs.cardSuit[a], gs.cardSuit[b]);
    }
    gs.topCard = gs.deckOrder[gs.deckTop];
    gs.suitToMatch = gs.cardSuit[gs.topCard];
    --gs.deckTop;
}

void drawCard(CardTable& hand, int& count) {
    ++count;
    hand[count] = gs.deckOrder[gs.deckTop];
    --gs.deckTop;
}

namespace {

// The count is already the new one: positions position..count take the card
// that followed them.
void closeGap(CardTable& hand, int count, int position) {
    for (int k = position; k <= count; ++k) hand[k] = hand[k + 1];
}

}  // namespace

void removeFromPlayerHand(int position) {
    closeGap(gs.playerHand, gs.playerCount, position);
}
void removeFromComputerHand(int position) {
    closeGap(gs.computerHand, gs.computerCount, position);
}

int cardPoints(int value) {
    return value == kWildValue ? kWildPoints : value;
}

}  // namespace skel
