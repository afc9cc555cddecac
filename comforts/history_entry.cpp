// The parts of a kept game that both the files of the history and the
// page's storage use: the result's name, the keys as a script, the time.

#include <ctime>

#include "comforts/game_history.h"
#include "pc/key_script.h"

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

std::string utcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace skel
