#pragma once

#include <span>

#include "state/suit.h"

namespace skel {

struct CardFace {
    int value = 0;
    Suit suit = Suit::None;
};

inline constexpr int kWildValue = 8;
// What an eight left in a hand costs at the tally; any other card costs its value.
inline constexpr int kWildPoints = 25;
// The game goes on while both totals stay at or below this; a total above it
// ends the game after that round.
inline constexpr int kTotalLimit = 99;

// Whether a card that is not an eight may be laid: the top card's value, or
// the suit to match.
constexpr bool matchesTop(CardFace card, int topValue, Suit suitToMatch) {
    return card.value == topValue || card.suit == suitToMatch;
}

// The computer's choice: the index (0-based) of the first card in hand order
// that matches, eights held back; else the first eight; else -1.
int computerChoice(std::span<const CardFace> hand, int topValue, Suit suitToMatch);

// The sum of the points left in a hand (an eight counts 25).
int handPoints(std::span<const CardFace> hand);

}  // namespace skel
