// The program's entry: the platform options choose how the emulated machine
// is reached (window or headless, key script, outputs); the game itself reads
// nothing from the command line.

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "dialogs.h"
#include "headless_backend.h"
#include "machine.h"
#include "output_file.h"
#include "rules_help.h"
#include "run_options.h"
#include "shell_hooks.h"
#include "startup.h"
#include "stop_signals.h"
#include "trace.h"

#ifdef SKEL_HAVE_SDL
#include "sdl_backend.h"
#endif

namespace {

namespace fs = std::filesystem;

// The build tree keeps the data in data/ beside the executable; an installed
// game keeps it in the share folder beside bin/.
std::string defaultDataDir() {
    // The error code keeps the file system calls from throwing. If the link to the executable
    // cannot be read, the answer is "data" relative to the working directory. For an executable
    // /opt/game/bin/x the folders tried are /opt/game/bin/data, then SKEL_DATA_SUBDIR under
    // /opt/game.
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return "data";
    std::vector<fs::path> candidates = {exe.parent_path() / "data",
                                        exe.parent_path().parent_path() / SKEL_DATA_SUBDIR};
    for (const fs::path& dir : candidates) {
        if (fs::exists(dir / "pirnel.DAT", error)) return dir.string();
    }
    // With the data file in neither folder the first one is named anyway, so a returned path is no
    // proof that the data is there.
    return candidates.front().string();
}

std::unique_ptr<skel::Backend> makeBackend(const skel::RunOptions& options) {
    if (options.headless) return skel::makeHeadlessBackend();
#ifdef SKEL_HAVE_SDL
    std::string error;
    // With the display gone only the files can still be written.
    auto writeOutputs = [] {
        // The backend is made before the machine that will own it is installed, so the display can
        // be lost while there is no machine to ask.
        if (skel::hasMachine()) skel::machine().finishOutputs();
    };
    auto backend = skel::makeSdlBackend(
        skel::WindowOptions{
            .fullScreen = !options.window, .scale = options.scale, .onLostDisplay = writeOutputs},
        error);
    if (!backend) {
        std::cerr << "skelvandrium: cannot open a window: " << error << " (try --headless)\n";
        std::exit(1);
    }
    return backend;
#else
    std::cerr << "skelvandrium: cannot open a window: this build has no window support (try "
                 "--headless)\n";
    std::exit(1);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = skel::parseRunOptions(args, error);
    // A bad command line ends with 2, while a file or window that cannot be opened ends with 1.
    if (!options) {
        std::cerr << "skelvandrium: " << error << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << skel::usageText();
        return 0;
    }
    if (options->version) {
        std::cout << "skelvandrium " << SKEL_VERSION << "\n";
        return 0;
    }

    skel::installStopSignals();
    // mainMenu does not return, and std::exit destroys static objects but not automatic ones, so a
    // plain local would never have its destructor run.
    static skel::TraceWriter trace;
    bool tracing = !options->traceFile.empty();
    // Opened before the backend is made, so an unwritable trace file ends the run before any
    // window appears.
    if (tracing && !trace.open(options->traceFile, error)) {
        std::cerr << "skelvandrium: cannot write "
                  << skel::printable(skel::outputName(options->traceFile)) << ": " << error << "\n";
        return 1;
    }

    skel::Machine::Options machineOptions;
    // This empties the script in options; makeBackend, called further down with the same options,
    // reads only the headless, window and scale settings.
    machineOptions.script = std::move(options->script);
    machineOptions.startSecondOfDay = options->startSecondOfDay;
    machineOptions.screenTextFile = options->screenTextFile;
    machineOptions.screenshotFile = options->screenshotFile;
    machineOptions.dataDir = options->dataDir.empty() ? defaultDataDir() : options->dataDir;

    skel::installMachine(
        std::make_unique<skel::Machine>(makeBackend(*options), std::move(machineOptions)));
    // Attached after the machine exists but before startUp, so the observer is in place for
    // everything the game does.
    if (tracing) skel::machine().setObserver(&trace);

    skel::installShellHooks(skel::ShellHooks{
        .toggleSound = skel::toggleSound,
        .setDelay = skel::setDelay,
        .confirmQuit = skel::confirmQuit,
        .showHelp = skel::showHelp,
    });
    skel::startUp();
    skel::mainMenu();
}
