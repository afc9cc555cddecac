#pragma once

#include <span>

namespace skel {

struct CardFace {
    int value = 0;
    int suit = 0;
};

inline constexpr int kWildValue = 8;

// Whether a card that is not an eight may be laid: the top card's value, or
// the suit to match.
constexpr bool matchesTop(CardFace card, int topValue, int suitToMatch) {
    return card.value == topValue || card.suit == suitToMatch;
}

// The computer's choice: the index (0-based) of the first card in hand order
// that matches, eights held back; else the first eight; else -1.
int computerChoice(std::span<const CardFace> hand, int topValue, int suitToMatch);

// The sum of the points left in a hand (an eight counts 25).
int handPoints(std::span<const CardFace> hand);

}  // namespace skel
