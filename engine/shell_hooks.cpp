#include "engine/shell_hooks.h"

#include "pc/may_wait.h"

namespace skel {
namespace {

ShellHooks installed;

}  // namespace

void installShellHooks(const ShellHooks& hooks) {
    installed = hooks;
}
const ShellHooks& shellHooks() {
    return installed;
}

SKEL_WAITS_THROUGH_POINTERS void callShellHook(void (*hook)()) {
    mayWait();
    if (hook != nullptr) hook();
}

}  // namespace skel
