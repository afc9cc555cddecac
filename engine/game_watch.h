#pragma once

namespace skel {

// Where a game begins and ends, for what keeps or shows whole games (the
// history, a game watched again). A hook reads the game state and never
// waits or changes it; a hook left empty does nothing.
struct GameWatch {
    // The game is chosen at the menu, before its first deal.
    void (*gameBegins)() = nullptr;
    // A round is about to be dealt.
    void (*roundBegins)() = nullptr;
    // The game is over: its result answered, or quitting it confirmed. The
    // totals stand in the game state; a game whose totals are both at or
    // below the limit was quit.
    void (*gameEnds)() = nullptr;
};

void installGameWatch(const GameWatch& watch);
const GameWatch& gameWatch();

}  // namespace skel
