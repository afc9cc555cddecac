#pragma once

#include <string>
#include <string_view>

namespace skel {

// The PC key text of a browser key press, from KeyboardEvent.key, which
// already carries Shift and Num Lock: "a" or "A", "4" or "ArrowLeft" on the
// keypad. shortcut is true while Ctrl, Alt or Meta is held for something
// other than typing a character (AltGr types characters); such presses are
// the browser's and map to nothing. "" for keys the PC has no code for.
std::string webKeyText(std::string_view key, bool shortcut);

}  // namespace skel
