#pragma once

#include <string>
#include <vector>

#include "backend.h"
#include "screen.h"

namespace skel {

// What the program waits for, as the screen shows it; a pointer means
// something only on these screens.
enum class WaitingScreen {
    Nothing,     // a question on the message line, or a screen without choices
    Menu,        // the main menu
    Turn,        // the player's turn, with the hand and its cursor
    SuitChoice,  // the suit to match after the player's eight
    AnyKey,      // a "hit any key" prompt or a rules page
};

// Reads the screen (as 25 lines of text, in its mode) for what it waits for.
WaitingScreen waitingScreenOf(const std::vector<std::string>& screenText, ScreenMode mode);

// The part of the game state a click in the player's turn depends on.
struct HandView {
    int playerCount = 0;
    int cursorX = 5;
    int cursorY = 49;
};

// The keys a player would type for the pointer event, as key texts; none
// when the event means nothing on that screen.
std::vector<std::string> keysForPointer(WaitingScreen screen, const HandView& hand,
                                        const PointerEvent& event);

// Installs the mapping on the machine: pointer events become the keys above,
// read against the screen and game state of the moment the program reads them.
void installPointerKeys();

}  // namespace skel
