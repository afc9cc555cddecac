#include "state/game_state.h"

namespace skel {

GameState gs;

void resetGameState() {
    gs = GameState{};
}

}  // namespace skel
