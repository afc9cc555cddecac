#pragma once

namespace skel {

// Plays the game on the installed machine: the narration, the pointer's keys
// and the shell's hooks put in place, then start-up and the menu. Every entry
// point (the command line's, the web page's) ends with this, so that they
// play the same game. Returns the run's exit status once the run has ended
// (its outputs written).
int runGame();

}  // namespace skel
