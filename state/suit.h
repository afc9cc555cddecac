#pragma once

namespace skel {

// The four suits in the order the deck is built (eleven cards of each); the
// numbers are the ones the trace records and the glyph data is indexed by.
// None is the suit of a table entry before the deck is built.
enum class Suit : int { None = 0, Spades = 1, Hearts = 2, Diamonds = 3, Clubs = 4 };

inline constexpr int kSuitCount = 4;

constexpr int suitNumber(Suit suit) {
    return static_cast<int>(suit);
}
constexpr Suit suitFromNumber(int number) {
    return static_cast<Suit>(number);
}

// Stepping through the suits runs round as a ring.
constexpr Suit nextSuit(Suit suit) {
    return suit == Suit::Clubs ? Suit::Spades : suitFromNumber(suitNumber(suit) + 1);
}
constexpr Suit previousSuit(Suit suit) {
    return suit == Suit::Spades ? Suit::Clubs : suitFromNumber(suitNumber(suit) - 1);
}

}  // namespace skel
