#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace skel {

// Keys the window keeps for itself; they never reach the game.
// Ctrl silences the speech at once, as it does in screen readers; F9 opens
// and closes the settings panel (the game reads no function key).
// F3, F4, F8 and F10 ask the player's short questions (Question, in its
// order): keys that browsers leave alone, so that the page takes the same.
// F7 opens the statistics panel, F9 the settings panel.
enum class WindowCommand {
    None,
    ToggleFullScreen,
    Screenshot,
    Describe,
    Silence,
    Settings,
    AskLastLine,
    AskTopCard,
    AskComputerMove,
    AskScore,
    Statistics
};

WindowCommand windowCommandFor(SDL_Scancode scancode, Uint16 modifiers);

// The PC key text of a key without a printable character (Enter, Esc, the
// arrows, F1..F10, the keypad with Num Lock off), or "" for keys that come as
// text input instead or that the PC keyboard has no code for.
std::string keyTextForKeyDown(SDL_Scancode scancode, Uint16 modifiers);

// The key texts of typed text: one per printable ASCII character. Anything
// else has no single-byte PC code and is dropped.
std::vector<std::string> keyTextsForText(std::string_view utf8);

}  // namespace skel
