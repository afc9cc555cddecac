#include "run_game.h"

#include "dialogs.h"
#include "machine.h"
#include "narration.h"
#include "pad_keys.h"
#include "pointer_keys.h"
#include "rules_help.h"
#include "shell_hooks.h"
#include "startup.h"

namespace skel {
namespace {

// The menu never returns: the run ends inside one of the game's waits.
void playFromStart() {
    installNarration();
    installPointerKeys();
    installPadKeys();
    installShellHooks(ShellHooks{
        .toggleSound = toggleSound,
        .setDelay = setDelay,
        .confirmQuit = confirmQuit,
        .showHelp = showHelp,
    });
    startUp();
    mainMenu();
}

}  // namespace

int runGame() {
    try {
        playFromStart();
    } catch (const RunEnded& ended) {
        return ended.exitCode;
    }
    return 0;
}

}  // namespace skel
