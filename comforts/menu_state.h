#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skel {

// What the game holds at its menu beyond what its start-up gives it: the
// random numbers' place, the sound and the delay the player chose, and the
// pass count and turn flag a round leaves behind (the next round reads them
// before it sets them). Everything else a game reads is set again before it
// is read, so the keys from the menu on with this state replay to the same
// screens and state as every key since start-up: a record of a game can start
// at the menu where the game was begun.
struct MenuState {
    std::uint64_t random = 0;
    bool soundOn = true;
    int delaySetting = 0;
    int passCount = 0;
    int keepTurn = 0;

    bool operator==(const MenuState&) const = default;
};

// The state of the game and machine now.
MenuState menuStateNow();
// Puts the state back, as the start-up's menu stands: the game then goes on
// as from the menu it was taken at.
void restoreMenuState(const MenuState& state);

// Five numbers between blanks ("random sound delay passes keepTurn"), and
// back; nothing when the text is not such.
std::string encodeMenuState(const MenuState& state);
std::optional<MenuState> decodeMenuState(std::string_view text);

}  // namespace skel
