// The program's entry: the platform options choose how the emulated machine
// is reached (window or headless, key script, outputs); the game itself reads
// nothing from the command line.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/run_game.h"
#include "comforts/continue_game.h"
#include "comforts/game_history.h"
#include "comforts/game_stats.h"
#include "comforts/hints_shown.h"
#include "comforts/history_keeper.h"
#include "comforts/key_caps.h"
#include "comforts/trace.h"
#include "comforts/watch_again.h"
#include "host/game_record.h"
#include "host/headless/headless_backend.h"
#include "host/output_file.h"
#include "host/run_end.h"
#include "host/run_options.h"
#include "host/screen_marks.h"
#include "host/settings.h"
#include "host/stop_signals.h"
#include "pc/machine.h"
#include "pc/message.h"

#ifdef SKEL_HAVE_SDL
#include "host/sdl/sdl_backend.h"
#endif
#ifdef SKEL_HAVE_SPEECH
#include "host/speech/speech_backend.h"
#endif

namespace {

namespace fs = std::filesystem;

// An installed game keeps its data where the install put it relative to the
// binary; the build tree keeps it in data/ beside the executable. A missing
// file is reported at the installed place unless the program runs from its
// own build folder, so a player is never sent looking in a build tree.
std::string defaultDataDir() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return "data";
    fs::path installed = (exe.parent_path() / SKEL_BINDIR_TO_DATADIR).lexically_normal();
    fs::path buildTree = exe.parent_path() / "data";
    if (fs::exists(installed / "pirnel.DAT", error)) return installed.string();
    if (fs::exists(buildTree / "pirnel.DAT", error)) return buildTree.string();
    bool inBuildFolder = fs::equivalent(exe.parent_path(), SKEL_BUILD_DIR, error);
    return (inBuildFolder ? buildTree : installed).string();
}

// The settings a window keeps between runs. A file that cannot be read, or a
// line of it that is not understood, is said in a line and the game plays
// on with what could be read.
skel::Settings keptSettings(const std::string& path) {
    if (path.empty()) return skel::Settings{};
    std::vector<std::string> problems;
    skel::Settings kept = skel::loadSettings(path, problems);
    for (const std::string& problem : problems) {
        skel::printMessage("settings file " + skel::printable(path) + ": " + problem);
    }
    return kept;
}

// The panel sends the speech's rate and volume, kept for a speech turned on
// later, and turns the speech on and off, in a build that can speak.
std::function<void(std::optional<int>, std::optional<int>)> voiceSetter() {
#ifdef SKEL_HAVE_SPEECH
    return skel::setSpeechVoice;
#else
    return nullptr;
#endif
}
std::function<void(bool)> speechSwitch() {
#ifdef SKEL_HAVE_SPEECH
    return skel::turnSpeech;
#else
    return nullptr;
#endif
}

// The speech, once it has been had, for the settings panel to speak through.
skel::Backend* speakingBackend = nullptr;

void sayInPanel(const std::string& line) {
    if (speakingBackend == nullptr) return;
    speakingBackend->keyTaken();
    speakingBackend->narrate(line, false);
}

// The window's statistics panel (F7), read afresh each time it opens.
[[maybe_unused]] std::vector<std::string> statisticsRows() {
    std::string folder = skel::historyFolder();
    std::vector<skel::HistoryEntry> games;
    if (!folder.empty()) games = skel::readHistory(folder);
    return skel::statsPanelRows(skel::statsOf(games), games);
}

std::unique_ptr<skel::Backend> makeBackend(const skel::RunOptions& options,
                                           const skel::Settings& settings,
                                           const skel::Settings& kept,
                                           const std::string& settingsFile) {
    if (options.headless) return skel::makeHeadlessBackend();
#ifdef SKEL_HAVE_SDL
    std::string error;
    // With the display gone only the files can still be written.
    auto writeOutputs = [] {
        if (skel::hasMachine()) skel::finishOutputs(skel::machine());
    };
    auto backend = skel::makeSdlBackend(skel::WindowOptions{.fullScreen = settings.fullScreen,
                                                            .scale = options.scale,
                                                            .screenshotDir = options.screenshotDir,
                                                            .scaling = settings.scaling,
                                                            .captions = settings.captions,
                                                            .volume = settings.volume,
                                                            .muted = settings.muted,
                                                            .settings = settings,
                                                            .keptSettings = kept,
                                                            .settingsPath = settingsFile,
                                                            .say = sayInPanel,
                                                            .setVoice = voiceSetter(),
                                                            .setSpeech = speechSwitch(),
                                                            .onLostDisplay = writeOutputs,
                                                            .keyCaps = skel::currentPromptCaps,
                                                            .statistics = statisticsRows},
                                        error);
    if (!backend) {
        skel::printMessage("cannot open a window: " + error + " (try --headless)");
    }
    return backend;
#else
    skel::printMessage("cannot open a window: this build has no window support (try --headless)");
    return nullptr;
#endif
}

#ifdef SKEL_HAVE_SPEECH
// The speech client starts before anything else is open or running, so that
// it holds nothing of the game's (speech_client.h).
std::optional<skel::SpeechClient> startSpeech(std::string& error) {
    return skel::startSpeechClient(error);
}
#else
struct NoSpeech {};
std::optional<NoSpeech> startSpeech(std::string& error) {
    error = "this build cannot speak";
    return std::nullopt;
}
#endif

// Without the service the game plays on, silent, after saying so once.
template <typename Client>
std::unique_ptr<skel::Backend> withSpeech(std::unique_ptr<skel::Backend> backend,
                                          std::optional<Client> client, const std::string& error) {
#ifdef SKEL_HAVE_SPEECH
    if (client) return skel::makeSpeakingBackend(std::move(backend), *client);
#endif
    skel::printMessage("no speech, playing on without it: " + error);
    backend->notice("No speech: playing on without it");
    return backend;
}

// --help and --version succeed only when what they print reaches its reader.
int printed(const std::string& text) {
    std::string error;
    if (skel::writeAll(STDOUT_FILENO, text, error)) return 0;
    skel::printMessage("cannot write standard output: " + error);
    return 1;
}

// --stats: the history's figures on the standard output.
int printStats(skel::RunOptions::Stats format) {
    std::string folder = skel::historyFolder();
    std::vector<skel::HistoryEntry> games;
    if (!folder.empty()) games = skel::readHistory(folder);
    skel::GameStats stats = skel::statsOf(games);
    return printed(format == skel::RunOptions::Stats::Json ? skel::statsJson(stats)
                                                           : skel::statsTable(stats, games));
}

// The history of the player's own runs: every game finished or quit.
std::unique_ptr<skel::HistoryKeeper>& historyKeeper() {
    static std::unique_ptr<skel::HistoryKeeper> keeper;
    return keeper;
}

// Hints, for the player who wants them.
std::unique_ptr<skel::HintGiver>& hintGiver() {
    static std::unique_ptr<skel::HintGiver> giver;
    return giver;
}

// A run of the player's own: its history kept, when it has one, and hints.
int playOwnRun() {
    if (historyKeeper()) historyKeeper()->attach(skel::machine());
    if (hintGiver()) hintGiver()->attach(skel::machine());
    return skel::runGame();
}

int cannotWrite(const std::string& path, const std::string& reason) {
    skel::printMessage("cannot write " + skel::printable(skel::outputName(path)) + ": " + reason);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SKEL_HAVE_SPEECH
    // A speech client the game started as it ran is this program again.
    skel::runSpawnedSpeechClient(argc, argv);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = skel::parseRunOptions(args, error);
    if (!options) {
        skel::printMessage(error);
        return 2;
    }
    if (options->help) return printed(skel::usageText());
    if (options->version) return printed(std::string("skelvandrium ") + SKEL_VERSION + "\n");
    if (options->stats != skel::RunOptions::Stats::None) return printStats(options->stats);
    std::optional<skel::WatchPlan> watchPlan;
    if (!options->replay.empty()) {
        std::string folder = skel::historyFolder();
        std::vector<skel::HistoryEntry> games;
        if (!folder.empty() && options->replay.find_first_not_of("0123456789") == std::string::npos)
            games = skel::readHistory(folder);
        watchPlan = skel::planOfReplayArgument(options->replay, games, error);
        if (!watchPlan) {
            skel::printMessage(error);
            return 2;
        }
    }

    skel::installStopSignals();
    static skel::TraceWriter trace;
    bool tracing = !options->traceFile.empty();
    if (tracing && !trace.open(options->traceFile, error))
        return cannotWrite(options->traceFile, error);
    for (const std::string* path : {&options->screenTextFile, &options->screenshotFile}) {
        if (!path->empty() && !skel::outputPathUsable(*path, error))
            return cannotWrite(*path, error);
    }

    skel::Machine::Options machineOptions;
    machineOptions.script = std::move(options->script);
    machineOptions.startSecondOfDay = options->startSecondOfDay;
    machineOptions.dataDir = options->dataDir.empty() ? defaultDataDir() : options->dataDir;
    machineOptions.keepToneLog = tracing;
    machineOptions.stopSignal = skel::stopSignalNumber;
    skel::setRunOutputs(skel::RunOutputs{.screenTextFile = options->screenTextFile,
                                         .screenshotFile = options->screenshotFile});

    // A headless run is the same wherever it runs: it reads no settings.
    std::string settingsFile = options->headless ? "" : skel::settingsPath();
    skel::Settings kept = keptSettings(settingsFile);
    skel::Settings settings = skel::settingsForRun(kept, *options);
    std::string speechError;
    auto speechClient = settings.speech ? startSpeech(speechError) : std::nullopt;
    std::unique_ptr<skel::Backend> backend = makeBackend(*options, settings, kept, settingsFile);
    if (!backend) return 1;
#ifdef SKEL_HAVE_SPEECH
    // A window's speech is turned on and off in its settings panel.
    if (!options->headless) {
        backend = skel::makeSwitchedSpeakingBackend(std::move(backend), settings.speech,
                                                    speechClient, speechError);
        speakingBackend = backend.get();
    } else if (settings.speech) {
#else
    if (settings.speech) {
#endif
        skel::Backend* window = backend.get();
        backend = withSpeech(std::move(backend), speechClient, speechError);
        if (backend.get() != window) speakingBackend = backend.get();
    }
    // Nothing of a game watched again is kept or counted.
    if (watchPlan) {
        return skel::watchAgain(std::move(backend), std::move(machineOptions), *watchPlan,
                                tracing ? &trace : nullptr, skel::runGame);
    }
    // Hints follow the settings (--hints for one run), and the panel turns
    // them on and off as the game runs.
    skel::wantHints(settings.hints);
    if (!options->headless) hintGiver() = std::make_unique<skel::HintGiver>();
    // Only the player's own runs keep their game; a script replays alike
    // wherever it runs.
    bool scripted = options->headless || options->scripted;
    std::string recordFolder = scripted ? "" : skel::gameRecordFolder();
    if (recordFolder.empty()) {
        skel::installMachine(
            std::make_unique<skel::Machine>(std::move(backend), std::move(machineOptions)));
        if (tracing) skel::machine().setObserver(&trace);
        return playOwnRun();
    }
    static std::unique_ptr<skel::RecordStore> store = skel::makeFileRecordStore(recordFolder);
    if (std::string folder = skel::historyFolder(); !folder.empty()) {
        historyKeeper() = std::make_unique<skel::HistoryKeeper>(folder, SKEL_VERSION);
    }
    return skel::runKeptGame(std::move(backend), machineOptions,
                             skel::KeepOptions{.store = store.get(),
                                               .startAfresh = options->startAfresh,
                                               .version = SKEL_VERSION,
                                               .observer = tracing ? &trace : nullptr},
                             playOwnRun);
}
