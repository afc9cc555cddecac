#pragma once

#include <string_view>

namespace skel {

// Shows a message on row 25 from column 1 and tells the game's listener that
// the row changed, so that no message goes untold.
void showMessage(std::string_view text);

}  // namespace skel
