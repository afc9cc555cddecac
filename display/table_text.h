#pragma once

#include <string_view>

namespace skel {

// What the status panel at rows 19 and 20, column 27 says.
enum class Status { YourPlay, ComputerTurn, ComputerDraw, PileExhausted, ChangeSuit, SuitChange };

// Prints the panel's two words; the game changes the panel through the
// engine's showStatus, which also tells the game's listener.
void printStatus(Status status);
// A message at row 25 from column 1, printed staying on the line so that the
// screen never scrolls; the game shows one through the engine's showMessage,
// which also tells the game's listener.
void printMessageLine(std::string_view text);

}  // namespace skel
