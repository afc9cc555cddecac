#pragma once

#include <optional>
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
    bool operator==(const ScreenArea&) const = default;
};

// A choice the player is making that the game has not been told yet (the
// delay question's digit stepped by the wheel or the pad): its text, drawn
// over the part of the picture where the game shows its own value, marked so
// that it reads as a choice and not as the game's print. Shown to every
// player, not only to a pointer's.
struct ShownChoice {
    std::string text;
    ScreenArea area;
    bool operator==(const ShownChoice&) const = default;
};

// The caps a prompt shows, and the part of the picture they may cover; none
// at a prompt a click on the picture answers by itself. With them, the
// choice being made, if any. quiet is the part of the picture with no text at
// the prompt, where a notice stands when no band beside the picture holds it;
// empty where the prompt's screen leaves none known.
struct PromptCaps {
    std::vector<KeyCap> caps;
    ScreenArea clear;
    std::optional<ShownChoice> shown;
    ScreenArea quiet;
};

// Read at every wait for a key, against the game as it is then.
using PromptCapsFor = PromptCaps (*)(Prompt prompt);

}  // namespace skel
