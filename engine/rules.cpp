#include "engine/rules.h"

#include "engine/cards.h"

namespace skel {

int computerChoice(std::span<const CardFace> hand, int topValue, Suit suitToMatch) {
    int firstEight = -1;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (hand[i].value == kWildValue) {
            if (firstEight < 0) firstEight = static_cast<int>(i);
        } else if (matchesTop(hand[i], topValue, suitToMatch)) {
            return static_cast<int>(i);
        }
    }
    return firstEight;
}

int handPoints(std::span<const CardFace> hand) {
    int points = 0;
    for (const CardFace& card : hand) points += cardPoints(card.value);
    return points;
}

}  // namespace skel
