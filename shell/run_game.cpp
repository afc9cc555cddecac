#include "run_game.h"

#include "dialogs.h"
#include "narration.h"
#include "pointer_keys.h"
#include "rules_help.h"
#include "shell_hooks.h"
#include "startup.h"

namespace skel {

void runGame() {
    installNarration();
    installPointerKeys();
    installShellHooks(ShellHooks{
        .toggleSound = toggleSound,
        .setDelay = setDelay,
        .confirmQuit = confirmQuit,
        .showHelp = showHelp,
    });
    startUp();
    mainMenu();
}

}  // namespace skel
