// The parts of a kept game that both the files of the history and the
// page's storage use: the result's name, the keys as a script, the time.

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <array>
#else
#include <ctime>
#endif

#include "comforts/game_history.h"
#include "pc/key_script.h"

#ifdef __EMSCRIPTEN__
namespace {
// clang-format off
EM_JS(void, skelPageUtcNow, (char* buffer, int size), {
    stringToUTF8(new Date().toISOString().replace(/[.][0-9]+Z$/, "Z"), buffer, size);
});
// clang-format on
}  // namespace
#endif

namespace skel {

std::string_view outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Win:
            return "win";
        case Outcome::Loss:
            return "loss";
        case Outcome::Draw:
            return "draw";
        case Outcome::Quit:
            return "quit";
    }
    return "quit";
}

std::string keyScriptOf(const std::vector<std::string>& keys) {
    std::string script;
    for (const std::string& key : keys) {
        if (!script.empty()) script += ' ';
        script += keyNameFromText(key);
    }
    return script;
}

#ifdef __EMSCRIPTEN__
// The page's own clock, which the runtime reads without a strftime of its own.
std::string utcNow() {
    std::array<char, 32> text{};
    skelPageUtcNow(text.data(), static_cast<int>(text.size()));
    return text.data();
}
#else
std::string utcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
#endif

}  // namespace skel
