#pragma once

#include <string>
#include <vector>

#include "pc/prompt.h"

namespace skel {

// A key cap the window shows beside or over the picture for a player with a
// pointer: what it says and the keys a player would type for it. A suit's cap
// says the suit's name and is drawn as the suit.
struct KeyCap {
    std::string label;
    std::vector<std::string> keys;
};

// A part of the emulated screen, in its pixels, where nothing is printed or
// drawn at a prompt: caps that find no room beside the picture stand there.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The caps a prompt shows, and the part of the picture they may cover; none
// at a prompt a click on the picture answers by itself.
struct PromptCaps {
    std::vector<KeyCap> caps;
    ScreenArea clear;
};

// Read at every wait for a key, against the game as it is then.
using PromptCapsFor = PromptCaps (*)(Prompt prompt);

}  // namespace skel
