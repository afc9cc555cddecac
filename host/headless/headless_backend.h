#pragma once

#include <memory>

#include "pc/backend.h"

namespace skel {

// No window and no sound: a virtual clock that moves only when the game pauses
// or plays a tone, so runs take no wall time and repeat exactly.
std::unique_ptr<Backend> makeHeadlessBackend();

}  // namespace skel
