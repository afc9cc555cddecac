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
// Opens the dialog of a hook, if one is installed. Every hook is called
// through here: the dialogs wait for keys, and the web build must know where
// a wait is reached through a pointer (may_wait.h).
void callShellHook(void (*hook)());

}  // namespace skel
