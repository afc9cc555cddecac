#pragma once

#include <string_view>

namespace skel {

// Shows a message on row 25 from column 1 and tells the game's listener what
// the row now reads, so that what is told is always what is printed.
void showMessage(std::string_view text);

}  // namespace skel
