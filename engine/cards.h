#pragma once

#include "state/game_state.h"

namespace skel {

// A whole number 1..n from the next random number.
int randomInt(int n);
void buildCardTables();
void shuffleDeck();
void dealHands();
// Appends the card at deck position deckTop to the hand (gs.playerHand with
// gs.playerCount, or the computer's pair).
void drawCard(CardTable& hand, int& count);
void removeFromPlayerHand(int position);
void removeFromComputerHand(int position);
// Points of a card left in a hand at the end of a round.
int cardPoints(int value);

}  // namespace skel
