#include "shell_hooks.h"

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

}  // namespace skel
