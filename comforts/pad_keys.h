#pragma once

#include <string>
#include <vector>

#include "pc/backend.h"
#include "pc/prompt.h"

namespace skel {

class Machine;

// The part of the game state a pad's press depends on: at the delay question
// A takes the digit shown (the game's, or the one the directions stepped to).
struct PadView {
    int delayDigit = 4;
};

// The keys a player would type for the pad's press at the prompt, as key
// texts; none when the button means nothing there. The window and the page
// both turn their pads into presses of these buttons, so this table is the
// whole of what a pad does.
std::vector<std::string> keysForPad(Prompt prompt, const PadView& view, PadButton button);

// Installs the table on the machine: pads' presses become the keys above, read
// against the prompt and game state of the moment the program reads them.
void installPadKeys(Machine& machine);

}  // namespace skel
