#pragma once

#include <string>
#include <vector>

#include "display/hand.h"
#include "pc/backend.h"
#include "pc/prompt.h"
#include "pc/screen.h"

namespace skel {

class Machine;

// The part of the game state a click depends on: the hand for a turn, the
// digit the delay question shows for that question (the game's, or the one
// the wheel stepped to).
struct HandView {
    int playerCount = 0;
    int cursorX = kCursorStartX;
    int cursorY = kCursorStartY;
    int delayDigit = 4;
};

// A text a left click stands for: the cells of the screen it takes (row and
// columns from 1) and the key it is. The places come from the printers of the
// texts, so a text moved where it is printed takes its cells along.
struct TextZone {
    int row = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    std::string key;
};

// The texts a click stands for at the prompt.
std::vector<TextZone> textZones(Prompt prompt);

// The keys a player would type for the pointer event at the prompt, as key
// texts; none when the event means nothing there.
std::vector<std::string> keysForPointer(Prompt prompt, const HandView& hand,
                                        const PointerEvent& event);

// Installs the mapping on the machine: pointer events become the keys above,
// read against the prompt and game state of the moment the program reads them.
void installPointerKeys(Machine& machine);

}  // namespace skel
