#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/headless_backend.h"
#include "pc/backend.h"
#include "pc/machine.h"
#include "state/game_state.h"

namespace skel::testing {

// The glyph data folder of the build tree, for the targets that are told it.
#if defined(SKEL_BINARY_DIR)
inline constexpr const char* kTestDataDir = SKEL_BINARY_DIR "/data";
#elif defined(SKEL_DATA_DIR)
inline constexpr const char* kTestDataDir = SKEL_DATA_DIR;
#else
inline constexpr const char* kTestDataDir = "";
#endif

// Every machine a test installs is built here: by default at noon, with the
// build tree's glyph data and no key script, on a headless backend unless the
// test gives its own. A test changes only what it is about:
//   FakeBackend& backend = TestMachine().startingAt(second).installOn(
//       std::make_unique<FakeBackend>());
struct TestMachine {
    Machine::Options options = [] {
        Machine::Options defaults;
        defaults.startSecondOfDay = 12 * 3600;
        defaults.dataDir = kTestDataDir;
        return defaults;
    }();

    TestMachine& typing(std::vector<Burst> script) {
        options.script = std::move(script);
        return *this;
    }
    // nullopt: the real time of day, as a run without --time.
    TestMachine& startingAt(std::optional<int> secondOfDay) {
        options.startSecondOfDay = secondOfDay;
        return *this;
    }
    TestMachine& readingDataFrom(std::string dataDir) {
        options.dataDir = std::move(dataDir);
        return *this;
    }

    // Installs the machine on the given backend, handed back as its own type
    // for the test to drive.
    template <typename B>
    B& installOn(std::unique_ptr<B> backend) {
        B& given = *backend;
        installMachine(std::make_unique<Machine>(std::move(backend), std::move(options)));
        return given;
    }
    Machine& install() {
        installOn(makeHeadlessBackend());
        return machine();
    }
};

// A fresh headless machine and a fresh game state, with the glyph data folder
// of the build tree and an optional key script.
inline void freshMachine(std::vector<Burst> script = {}) {
    TestMachine().typing(std::move(script)).install();
    resetGameState();
}

// Keys a test wants the machine to have typed, as a script.
inline std::vector<Burst> scriptOf(const std::string& text) {
    std::string error;
    auto script = parseKeyScript(text, error);
    return script ? *script : std::vector<Burst>{};
}

}  // namespace skel::testing
