#pragma once

namespace skel {

// When the connection to the X server breaks, Xlib's own handler calls
// exit(), whose teardown then calls into the dead connection and can spin
// there for ever. Instead the run ends at once: beforeExit (which must not
// touch the display) writes what can be written, one line says why, and the
// process ends with exit 1 without running any teardown. Called from the
// thread that drives the window. It takes the other X errors too: one for a
// window destroyed from outside asks the run to end as the close button does
// (exit 0, nothing printed); any other prints one line and the run goes on.
void endRunOnLostDisplay(void (*beforeExit)());

// From here on a lost display only prints its line and ends: for the
// window's own teardown, after which the run's state is gone.
void forgetLostDisplayHook();

}  // namespace skel
