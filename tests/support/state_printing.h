#pragma once

// How the tests' failure messages show the typed parts of the game state.

#include <ostream>

#include "state/game_state.h"

namespace skel {

inline std::ostream& operator<<(std::ostream& out, Suit suit) {
    switch (suit) {
        case Suit::Spades:
            return out << "spades";
        case Suit::Hearts:
            return out << "hearts";
        case Suit::Diamonds:
            return out << "diamonds";
        case Suit::Clubs:
            return out << "clubs";
        case Suit::None:
            break;
    }
    return out << "suit " << suitNumber(suit);
}

inline std::ostream& operator<<(std::ostream& out, Side side) {
    switch (side) {
        case Side::None:
            return out << "nobody";
        case Side::Player:
            return out << "the player";
        case Side::Computer:
            return out << "the computer";
    }
    return out << "side " << static_cast<int>(side);
}

}  // namespace skel
