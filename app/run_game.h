#pragma once

namespace skel {

class Machine;

// The comforts a run puts on its machine: a real run has all of them; an
// in-process test or tool leaves out those it does not drive.
struct Comforts {
    bool narration = true;
    bool pointerKeys = true;
    bool padKeys = true;
};
inline constexpr Comforts kNoComforts{.narration = false, .pointerKeys = false, .padKeys = false};

// Puts the chosen comforts on the machine and the shell's dialogs in the
// game's hooks (sound, delay, quit, help): what a run has in place before its
// start-up.
void wireRun(Machine& machine, Comforts comforts = {});

// Plays the game on the installed machine: the run wired with every comfort,
// then start-up and the menu. Every entry point (the command line's, the web
// page's) ends with this, so that they play the same game. Returns the run's
// exit status once the run has ended (its outputs written).
int runGame();

}  // namespace skel
