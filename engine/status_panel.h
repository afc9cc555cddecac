#pragma once

#include "display/table_text.h"

namespace skel {

// Shows the status on the panel and tells the game's listener what it shows,
// so that what is told is always what is printed.
void showStatus(Status status);

}  // namespace skel
