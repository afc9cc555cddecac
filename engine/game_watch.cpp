/*
 * Keeps one copy of the hooks; installing replaces the whole set at once.
 */
#include "engine/game_watch.h"

namespace skel {
namespace {

GameWatch installed;

}  // namespace

void installGameWatch(const GameWatch& watch) {
    installed = watch;
}
const GameWatch& gameWatch() {
    return installed;
}

}  // namespace skel
