/*
 * Prints first, then tells the listener, which so finds the row already changed.
 */
#include "engine/message_line.h"

#include "display/table_text.h"
#include "engine/game_events.h"

namespace skel {

void showMessage(std::string_view text) {
    printMessageLine(text);
    gameEvents().messageShown(text);
}

}  // namespace skel
