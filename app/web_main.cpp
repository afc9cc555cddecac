// The entry of the web build. The page hands over the options of its address
// (?keys=...&time=...) as command-line arguments, the key script apart, so a
// key script runs in the browser exactly as with --keys and --time; with
// ?headless it runs on the virtual clock, for timing the game itself.

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "comforts/continue_game.h"
#include "comforts/key_caps.h"
#include "comforts/prompt_keys.h"
#include "host/headless/headless_backend.h"
#include "host/output_file.h"
#include "host/run_end.h"
#include "host/run_options.h"
#include "host/web/web_backend.h"
#include "host/web/web_keys.h"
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
            skel::runGame);
    }
    skel::installMachine(
        std::make_unique<skel::Machine>(std::move(backend), std::move(machineOptions)));
    skel::machine().setObserver(pageReport.get());
    return skel::runGame();
}
