/*
 * Prints the status first, then tells the listener the same value.
 */
#include "engine/status_panel.h"

#include "engine/game_events.h"

namespace skel {

void showStatus(Status status) {
    printStatus(status);
    gameEvents().statusShown(status);
}

}  // namespace skel
