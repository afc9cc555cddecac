/*
 * Finds playable cards by testing a hand in order; the game-state overload first turns the
 * player's cards into faces, then asks the other.
 */
#include "engine/hints.h"

namespace skel {

std::vector<int> playableCards(std::span<const CardFace> hand, int topValue, Suit suitToMatch) {
    std::vector<int> positions;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (hand[i].value == kWildValue || matchesTop(hand[i], topValue, suitToMatch)) {
            // The span counts from 0 and hand positions from 1, so a match at index 0 is reported
            // as 1.
            positions.push_back(static_cast<int>(i) + 1);
        }
    }
    return positions;
}

std::vector<int> playableCards(const GameState& state) {
    std::vector<CardFace> hand;
    // Slot 0 of the hand table is not used.
    for (int i = 1; i <= state.playerCount && i <= kDeckSize; ++i) {
        int card = state.playerHand[static_cast<std::size_t>(i)];
        hand.push_back(CardFace{state.cardValue[static_cast<std::size_t>(card)],
                                state.cardSuit[static_cast<std::size_t>(card)]});
    }
    return playableCards(hand, state.cardValue[static_cast<std::size_t>(state.topCard)],
                         state.suitToMatch);
}

}  // namespace skel
