#pragma once

namespace skel {

// The page (the web build) sleeps inside the game's waits by unwinding the
// stack to the browser and winding it back later (emscripten's Asyncify).
// Only the functions on a chain of direct calls to a sleep are built able to
// unwind; the rest of the program stays as it was compiled, smaller and
// faster. Where a wait is reached through a pointer or a virtual call (the
// machine's backend, the shell's dialogs), the caller says so with mayWait():
// a call that never sleeps, but that Asyncify takes for one that may, so that
// the caller and every function above it are built to unwind. The web link
// lists these callers as the ones whose calls through pointers may sleep,
// by name: SKEL_WAITS_THROUGH_POINTERS keeps each of them a function of its
// own, never merged into its one caller, so that the name stays.
// The call sits behind a flag that is never set: Asyncify sees it, while the
// game pays no call out to the page at every wait. It is always inlined, so
// that the caller itself, at any optimisation, is the one that calls out.
#ifdef __EMSCRIPTEN__
extern "C" void skel_may_wait();
extern "C" volatile bool skel_may_wait_called;
[[gnu::always_inline]] inline void mayWait() {
    if (skel_may_wait_called) skel_may_wait();
}
#define SKEL_WAITS_THROUGH_POINTERS __attribute__((used))
#else
inline void mayWait() {}
#define SKEL_WAITS_THROUGH_POINTERS
#endif

}  // namespace skel
