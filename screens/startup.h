#pragma once

#include "pc/text_place.h"

namespace skel {

// The menu's border, by the rows and columns of its corners; the choices
// stand inside it.
inline constexpr int kMenuBorderTop = 5;
inline constexpr int kMenuBorderLeft = 6;
inline constexpr int kMenuBorderBottom = 17;
inline constexpr int kMenuBorderRight = 33;

// The menu's choices, choice n at kMenuChoices[n - 1]; the third one goes on
// with the host program's name in another colour.
inline constexpr TextPlace kMenuChoices[] = {
    {10, 8, "1..Read the Rules"},
    {11, 8, "2..Play the Game"},
    {12, 8, "3..Exit to "},
};

void startUp();
[[noreturn]] void mainMenu();

}  // namespace skel
