#include "engine/game_events.h"

namespace skel {
namespace {

GameEvents nobodyListens;
GameEvents* listener = &nobodyListens;

}  // namespace

void installGameEvents(GameEvents* newListener) {
    listener = newListener != nullptr ? newListener : &nobodyListens;
}
GameEvents& gameEvents() {
    return *listener;
}

}  // namespace skel
