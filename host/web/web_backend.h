#pragma once

#include <memory>

#include "host/key_caps.h"
#include "pc/backend.h"
#include "pc/machine.h"

namespace skel {

// The machine in a web page: frames go to the page's canvas, keys and taps
// come from the page, tones sound through Web Audio. Every wait sleeps on a
// promise (Asyncify) that the next key or tap, or a timer, resolves. The
// page is told the choice being made at each wait (PromptCaps::shown), as
// capsFor gives it.
std::unique_ptr<Backend> makeWebBackend(PromptCapsFor capsFor);

// Tells the page of every burst the key script hands over, once its screen is
// on the canvas, and keeps the machine's tone and spoken-line logs from
// growing without a trace to take them.
std::unique_ptr<RunObserver> makeWebRunObserver();

}  // namespace skel
