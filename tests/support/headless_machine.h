#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/headless/headless_backend.h"
#include "pc/machine.h"
#include "state/game_state.h"

namespace skel::testing {

// A fresh headless machine and a fresh game state, with the glyph data folder
// of the build tree and an optional key script.
inline void freshMachine(std::vector<Burst> script = {}) {
    Machine::Options options;
    options.script = std::move(script);
    options.startSecondOfDay = 12 * 3600;
    options.dataDir = SKEL_BINARY_DIR "/data";
    installMachine(std::make_unique<Machine>(makeHeadlessBackend(), std::move(options)));
    resetGameState();
}

// Keys a test wants the machine to have typed, as a script.
inline std::vector<Burst> scriptOf(const std::string& text) {
    std::string error;
    auto script = parseKeyScript(text, error);
    return script ? *script : std::vector<Burst>{};
}

}  // namespace skel::testing
