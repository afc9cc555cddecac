#pragma once

// For the body of a loop that runs many times within one call: a turn of a
// round, a round of a game, a burst of a long key script. It stays a
// function of its own, never merged into the loop. The page's engine first
// runs each function from a quickly made, slow translation, and makes a fast
// one once the function has run a while; each call from then on takes the
// fast one, but a call still running keeps the slow one to its end, so a
// body merged into a loop that lasts a whole game would run slow throughout.
#define SKEL_OWN_FUNCTION [[gnu::noinline]]
