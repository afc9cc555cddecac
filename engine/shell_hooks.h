#pragma once

namespace skel {

// The dialogs of the shell that the player's turn and the round tally open.
// The shell installs them at start-up; a hook left empty does nothing.
struct ShellHooks {
    void (*toggleSound)() = nullptr;
    void (*setDelay)() = nullptr;
    void (*confirmQuit)() = nullptr;
    void (*showHelp)() = nullptr;
};

void installShellHooks(const ShellHooks& hooks);
const ShellHooks& shellHooks();

}  // namespace skel
