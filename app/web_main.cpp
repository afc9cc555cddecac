// The entry of the web build. The page hands over the options of its address
// (?keys=...&time=...) as command-line arguments, the key script apart, so a
// key script runs in the browser exactly as with --keys and --time; with
// ?headless it runs on the virtual clock, for timing the game itself.

#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "comforts/continue_game.h"
#include "host/headless/headless_backend.h"
#include "host/output_file.h"
#include "host/run_options.h"
#include "host/web/web_backend.h"
#include "pc/machine.h"

namespace {

// clang-format off
EM_JS(void, skelWebLoadAfresh, (), {
    location.reload();
});

// The address's key script, which the page hands over in one piece as UTF-8
// (Module.skelKeyScript): its length in bytes, then the bytes themselves.
EM_JS(int, skelWebKeyScriptLength, (), {
    Module.skelKeyScriptBytes = new TextEncoder().encode(Module.skelKeyScript || "");
    return Module.skelKeyScriptBytes.length;
});
EM_JS(void, skelWebTakeKeyScript, (char* bytes), {
    HEAPU8.set(Module.skelKeyScriptBytes, bytes);
    Module.skelKeyScriptBytes = null;
});
// clang-format on

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (int length = skelWebKeyScriptLength(); length > 0) {
        std::string script(static_cast<std::size_t>(length), '\0');
        skelWebTakeKeyScript(script.data());
        args.emplace_back("--keys");
        args.push_back(std::move(script));
    }
    std::string error;
    auto options = skel::parseRunOptions(args, error);
    if (!options) {
        skel::printToStderr("skelvandrium: " + error + "\n");
        return 2;
    }

    skel::Machine::Options machineOptions;
    machineOptions.script = std::move(options->script);
    machineOptions.startSecondOfDay = options->startSecondOfDay;
    machineOptions.dataDir = "/data";
    auto backend = options->headless ? skel::makeHeadlessBackend() : skel::makeWebBackend();
    static std::unique_ptr<skel::RunObserver> pageReport = skel::makeWebRunObserver();
    // As in a window, only the player's own games are kept, not a script's.
    if (!options->headless && !options->scripted) {
        static std::unique_ptr<skel::RecordStore> store = skel::makeWebRecordStore();
        return skel::runKeptGame(std::move(backend), machineOptions,
                                 skel::KeepOptions{.store = store.get(),
                                                   .startAfresh = options->startAfresh,
                                                   .version = SKEL_VERSION,
                                                   .observer = pageReport.get(),
                                                   .afterReplayLeft = skelWebLoadAfresh},
                                 skel::runGame);
    }
    skel::installMachine(
        std::make_unique<skel::Machine>(std::move(backend), std::move(machineOptions)));
    skel::machine().setObserver(pageReport.get());
    return skel::runGame();
}
