/*
 * Plays the game on the machine already installed: comforts and hooks go on first, then start-up
 * and the menu run until a thrown RunEnded is turned into the exit status.
 */
#include "app/run_game.h"

#include "comforts/delay_dial.h"
#include "comforts/narration.h"
#include "comforts/pad_keys.h"
#include "comforts/pointer_keys.h"
#include "engine/shell_hooks.h"
#include "host/run_end.h"
#include "pc/machine.h"
#include "screens/dialogs.h"
#include "screens/rules_help.h"
#include "screens/startup.h"

namespace skel {

void wireRun(Machine& machine, Comforts comforts) {
    if (comforts.narration) installNarration(machine);
    // Either pointer or pad keys bring in the dial; with both it is still installed once.
    if (comforts.pointerKeys || comforts.padKeys) installDelayDial(machine);
    if (comforts.pointerKeys) installPointerKeys(machine);
    if (comforts.padKeys) installPadKeys(machine);
    // Hooked in whatever the comforts, even with kNoComforts.
    installShellHooks(ShellHooks{
        .toggleSound = toggleSound,
        .setDelay = setDelay,
        .confirmQuit = confirmQuit,
        .showHelp = showHelp,
    });
}

namespace {

// The menu never returns: the run ends inside one of the game's waits.
void playFromStart() {
    wireRun(machine());
    startUp();
    mainMenu();
}

}  // namespace

int runGame() {
    try {
        playFromStart();
    } catch (const RunEnded& ended) {
        // Only RunEnded is caught; any other exception goes on to the caller.
        return endOfRun(machine(), ended);
    }
    return 0;
}

}  // namespace skel
