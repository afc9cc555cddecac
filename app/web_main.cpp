// The entry of the web build. The page hands over the options of its address
// (?keys=...&time=...) as command-line arguments, the key script apart, so a
// key script runs in the browser exactly as with --keys and --time; with
// ?headless it runs on the virtual clock, for timing the game itself. With
// ?watch the game of the address (or kept game N, ?watch=N) is watched again
// as --replay watches it.

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "comforts/continue_game.h"
#include "comforts/game_history.h"
#include "comforts/history_keeper.h"
#include "comforts/key_caps.h"
#include "comforts/menu_state.h"
#include "comforts/prompt_keys.h"
#include "comforts/watch_again.h"
#include "host/headless/headless_backend.h"
#include "host/output_file.h"
#include "host/run_end.h"
#include "host/run_options.h"
#include "host/web/web_backend.h"
#include "host/web/web_keys.h"
#include "pc/key_script.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/message.h"

namespace {

// clang-format off
// A kept record that could not be set aside is still there after a reload:
// the reload then leaves it alone once (a mark in the history entry, which
// outlives the reload but not the tab), instead of loading again and again.
EM_JS(void, skelWebLoadAfresh, (int leaveKept), {
    if (leaveKept) {
        history.replaceState(Object.assign({}, history.state, {skelvandriumLeaveKept: true}), "");
    }
    location.reload();
});
EM_JS(int, skelWebTakeLeaveKept, (), {
    const state = history.state;
    if (!state || !state.skelvandriumLeaveKept) return 0;
    const rest = Object.assign({}, state);
    delete rest.skelvandriumLeaveKept;
    history.replaceState(rest, "");
    return 1;
});

// The address's key script, which the page hands over in one piece as UTF-8
// (Module.skelKeyScript): its length in bytes, then the bytes themselves.
EM_JS(int, skelWebKeyScriptLength, (), {
    if (Module.skelKeyScript === null || Module.skelKeyScript === undefined) return -1;
    Module.skelKeyScriptBytes = new TextEncoder().encode(Module.skelKeyScript);
    return Module.skelKeyScriptBytes.length;
});
EM_JS(void, skelWebTakeKeyScript, (char* bytes), {
    HEAPU8.set(Module.skelKeyScriptBytes, bytes);
    Module.skelKeyScriptBytes = null;
});

// A game ended goes to the page's history (history.js), which keeps it once.
EM_JS(void, skelWebGameKept,
      (const char* ended, int rounds, int yourTotal, int computerTotal, const char* result,
       const char* timesOfDay, const char* keys, const char* keyMs, int gamesBefore,
       const char* version, const char* menu), {
    if (!Module.skelKeepGame) return;
    Module.skelKeepGame({
        format: 1, ended: UTF8ToString(ended), rounds: rounds, yourTotal: yourTotal,
        computerTotal: computerTotal, result: UTF8ToString(result),
        timesOfDay: JSON.parse("[" + UTF8ToString(timesOfDay) + "]"), keys: UTF8ToString(keys),
        keyMs: JSON.parse("[" + UTF8ToString(keyMs) + "]"), gamesBefore: gamesBefore,
        version: UTF8ToString(version), menu: UTF8ToString(menu)});
});

// The kept game ?watch=N watches (Module.skelWatchEntry, set by the page):
// its numbers (the games before it, the count of times of day, the times of
// day, the keys' times), which go over as they are, then its text as lines:
// the game's state at its menu, the key script. The text's length in bytes,
// or -1 without one.
EM_JS(int, skelWebWatchLength, (), {
    const entry = Module.skelWatchEntry;
    if (!entry) return -1;
    Module.skelWatchNumbers = [entry.gamesBefore, entry.timesOfDay.length]
                                  .concat(entry.timesOfDay, entry.keyMs).map(Number);
    Module.skelWatchBytes = new TextEncoder().encode((entry.menu || "") + "\n" + entry.keys);
    return Module.skelWatchBytes.length;
});
EM_JS(int, skelWebWatchNumberCount, (), { return Module.skelWatchNumbers.length; });
EM_JS(void, skelWebTakeWatch, (char* bytes, double* numbers), {
    HEAPU8.set(Module.skelWatchBytes, bytes);
    HEAPF64.set(Module.skelWatchNumbers, numbers >> 3);
    Module.skelWatchBytes = null;
    Module.skelWatchNumbers = null;
});

// Module.skelPromptOffers(prompt, key): whether the prompt of a trace name
// ("turn") offers what the page's key of a browser name ("ArrowLeft", "d")
// types. The page shows only the touch keys the prompt offers, asking here
// rather than keeping its own list. The names go over in the buffer lent.
EM_JS(void, skelWebLendPromptKeys, (char* buffer, int half), {
    Module.skelPromptOffers = (prompt, key) => {
        stringToUTF8(String(prompt), buffer, half);
        stringToUTF8(String(key), buffer + half, half);
        return _skel_web_prompt_offers(buffer, buffer + half) !== 0;
    };
    // Whether a game is in progress at the prompt, for New game's question.
    Module.skelPromptInGame = (prompt) => {
        stringToUTF8(String(prompt), buffer, half);
        return _skel_web_prompt_in_game(buffer) !== 0;
    };
});

// Module.skelCaps(): the key caps of the prompt the game waits at, as the
// window has them, for a player with a mouse and for the suit choice's
// touch keys: {clear: [x, y, width, height] of the picture, quiet: the
// same of the part without text (all 0 where none is known), caps: [{label,
// keys: [browser key names]}]}.
EM_JS(void, skelWebLendCaps, (char* buffer, int size), {
    Module.skelCaps = () => {
        _skel_web_caps(buffer, size);
        const lines = UTF8ToString(buffer).split("\n");
        const area = lines.shift().split(" ").map(Number);
        const clear = area.slice(0, 4);
        const quiet = area.slice(4, 8);
        const caps = lines.filter((line) => line !== "").map((line) => {
            const [label, ...keys] = line.split("\t");
            return {label, keys};
        });
        return {clear, quiet, caps};
    };
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int skel_web_prompt_offers(const char* promptName,
                                                           const char* key) {
    std::optional<skel::Prompt> prompt = skel::promptFromName(promptName);
    std::string text = skel::webKeyText(key, false);
    return prompt && !text.empty() && skel::promptOffers(*prompt, text) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int skel_web_prompt_in_game(const char* promptName) {
    std::optional<skel::Prompt> prompt = skel::promptFromName(promptName);
    return prompt && skel::promptKeys(*prompt).inGame ? 1 : 0;
}

namespace {

// A key text as the name the page presses it by (its browser key name).
std::string browserKeyName(const std::string& key) {
    if (key == skel::keys::kLeft) return "ArrowLeft";
    if (key == skel::keys::kRight) return "ArrowRight";
    if (key == skel::keys::kEnter) return "Enter";
    return key;
}

}  // namespace

// The clear part's "x y width height" and the quiet part's, on one line,
// then a line a cap: its label and its keys, tab apart.
extern "C" EMSCRIPTEN_KEEPALIVE void skel_web_caps(char* out, int size) {
    skel::Prompt prompt = skel::hasMachine() ? skel::machine().prompt() : skel::Prompt::None;
    skel::PromptCaps caps = skel::currentPromptCaps(prompt);
    std::string text = std::to_string(caps.clear.x) + " " + std::to_string(caps.clear.y) + " " +
                       std::to_string(caps.clear.width) + " " + std::to_string(caps.clear.height);
    for (int number : {caps.quiet.x, caps.quiet.y, caps.quiet.width, caps.quiet.height}) {
        text += " " + std::to_string(number);
    }
    for (const skel::KeyCap& cap : caps.caps) {
        text += "\n" + cap.label;
        for (const std::string& key : cap.keys) text += "\t" + browserKeyName(key);
    }
    if (size <= 0) return;
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(text.begin(), length, out);
    out[length] = '\0';
}

namespace {

// To the microsecond, far finer than any pace the game is watched at, in
// whole numbers: no floating-point printing is linked for it.
std::string joined(const std::vector<double>& numbers) {
    std::string text;
    for (double number : numbers) {
        long long micro = std::llround(number * 1000);
        std::string fraction = std::to_string(std::llabs(micro) % 1000);
        fraction.insert(0, 3 - fraction.size(), '0');
        text += (text.empty() ? "" : ",") + std::string(micro < 0 ? "-" : "") +
                std::to_string(std::llabs(micro) / 1000) + "." + fraction;
    }
    return text;
}

// The kept game the page hands over to watch again; nothing with why.
std::optional<skel::WatchPlan> pageWatchPlan(int length, std::string& why) {
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vector<double> numbers(static_cast<std::size_t>(skelWebWatchNumberCount()));
    skelWebTakeWatch(text.data(), numbers.data());
    std::size_t menuEnd = std::min(text.find('\n'), text.size());
    std::string menu = text.substr(0, menuEnd);
    std::string error;
    auto bursts = skel::parseKeyScript(text.substr(std::min(menuEnd + 1, text.size())), error);
    bool finite = std::all_of(numbers.begin(), numbers.end(),
                              [](double number) { return std::isfinite(number); });
    std::size_t times = finite && numbers.size() >= 2 ? static_cast<std::size_t>(numbers[1]) : 0;
    if (!finite || numbers.size() < 2 || numbers.size() - 2 < times || !bursts ||
        (!menu.empty() && !skel::decodeMenuState(menu))) {
        why = "the kept game is damaged";
        return std::nullopt;
    }
    skel::HistoryEntry entry;
    for (const skel::Burst& burst : *bursts) {
        entry.keys.insert(entry.keys.end(), burst.keys.begin(), burst.keys.end());
    }
    auto firstKeyMs = numbers.begin() + 2 + static_cast<std::ptrdiff_t>(times);
    if (entry.keys.size() != static_cast<std::size_t>(numbers.end() - firstKeyMs) ||
        entry.keys.empty()) {
        why = "the kept game is damaged";
        return std::nullopt;
    }
    entry.gamesBefore = static_cast<int>(numbers[0]);
    for (auto time = numbers.begin() + 2; time != firstKeyMs; ++time) {
        entry.timesOfDay.push_back(static_cast<int>(*time));
    }
    entry.keyMs.assign(firstKeyMs, numbers.end());
    entry.menu = menu;
    return skel::planOf(entry);
}

void keepOnPage(const skel::HistoryEntry& entry) {
    std::vector<double> times(entry.timesOfDay.begin(), entry.timesOfDay.end());
    skelWebGameKept(entry.endedAt.c_str(), entry.rounds, entry.playerTotal, entry.computerTotal,
                    std::string(skel::outcomeName(entry.outcome)).c_str(), joined(times).c_str(),
                    skel::keyScriptOf(entry.keys).c_str(), joined(entry.keyMs).c_str(),
                    entry.gamesBefore, entry.version.c_str(), entry.menu.c_str());
}

// The player's own game on the page: every game finished or quit is kept.
int playOwnRun() {
    static skel::HistoryKeeper keeper(keepOnPage, SKEL_VERSION);
    keeper.attach(skel::machine());
    return skel::runGame();
}

}  // namespace

int main(int argc, char** argv) {
    static std::array<char, 64> promptKeyNames{};
    static std::array<char, 512> capsText{};
    skelWebLendCaps(capsText.data(), static_cast<int>(capsText.size()));
    skelWebLendPromptKeys(promptKeyNames.data(), static_cast<int>(promptKeyNames.size() / 2));
    std::vector<std::string> args(argv + 1, argv + argc);
    if (int length = skelWebKeyScriptLength(); length >= 0) {
        std::string script(static_cast<std::size_t>(length), '\0');
        skelWebTakeKeyScript(script.data());
        args.emplace_back("--keys");
        args.push_back(std::move(script));
    }
    std::string error;
    auto options = skel::parseRunOptions(args, error);
    if (!options) {
        skel::printMessage(error);
        return 2;
    }

    skel::Machine::Options machineOptions;
    machineOptions.script = std::move(options->script);
    machineOptions.startSecondOfDay = options->startSecondOfDay;
    machineOptions.dataDir = "/data";
    // The page has no exceptions to unwind with: the run's end ends the
    // process where it comes.
    machineOptions.runEnds = [](const skel::RunEnded& ended) {
        std::exit(skel::endOfRun(skel::machine(), ended));
    };
    auto backend = options->headless ? skel::makeHeadlessBackend()
                                     : skel::makeWebBackend(skel::currentPromptCaps);
    static std::unique_ptr<skel::RunObserver> pageReport = skel::makeWebRunObserver();
    // A game watched again: nothing of it is kept or counted.
    if (!options->replay.empty()) {
        std::optional<skel::WatchPlan> plan;
        if (int length = skelWebWatchLength(); length >= 0) {
            plan = pageWatchPlan(length, error);
        } else {
            plan = skel::planOfLink(options->replay, error);
            if (!plan) error = "cannot watch the address's game: " + error;
        }
        if (!plan) {
            skel::printMessage(error);
            return 2;
        }
        return skel::watchAgain(std::move(backend), std::move(machineOptions), *plan,
                                pageReport.get(), skel::runGame);
    }
    // As in a window, only the player's own games are kept, not a script's.
    if (!options->headless && !options->scripted) {
        static std::unique_ptr<skel::RecordStore> store = skel::makeWebRecordStore();
        return skel::runKeptGame(
            std::move(backend), machineOptions,
            skel::KeepOptions{
                .store = store.get(),
                .startAfresh = options->startAfresh,
                .leaveKept = skelWebTakeLeaveKept() != 0,
                .version = SKEL_VERSION,
                .observer = pageReport.get(),
                .afterReplayLeft = [](bool setAside) { skelWebLoadAfresh(setAside ? 0 : 1); }},
            playOwnRun);
    }
    skel::installMachine(
        std::make_unique<skel::Machine>(std::move(backend), std::move(machineOptions)));
    skel::machine().setObserver(pageReport.get());
    return skel::runGame();
}
