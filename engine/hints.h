#pragma once

#include <span>
#include <vector>

#include "engine/rules.h"
#include "state/game_state.h"

namespace skel {

// The hand positions (from 1, in hand order) of the cards the rules accept
// on the top card: every eight, and each card of the top card's value or of
// the suit to match. A hint only names them; it never lays one.
std::vector<int> playableCards(std::span<const CardFace> hand, int topValue, Suit suitToMatch);

// The same for the player's hand in the state given.
std::vector<int> playableCards(const GameState& state);

}  // namespace skel
