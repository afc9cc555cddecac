#pragma once

// Key scripts that play whole games through the headless binary without
// reading its state: at the menu only "2" counts, in a turn Enter tries the
// card under the cursor, d draws or passes and the arrows move; q n asks and
// declines; every tally screen takes any key. Each script repeats a cycle of
// bursts after the menu's "2", long enough to finish a game.

#include <ostream>
#include <string>
#include <vector>

namespace skel::testing {

struct WholeGameScript {
    const char* name;
    const char* time;  // the time of day the run starts at
    std::vector<std::string> cycle;
    int bursts;

    friend void PrintTo(const WholeGameScript& script, std::ostream* out) { *out << script.name; }

    std::string keys() const {
        std::string script = "2";
        for (int i = 1; i < bursts; ++i) {
            script += " " + cycle[static_cast<std::size_t>(i) % cycle.size()];
        }
        return script;
    }
};

inline const std::vector<WholeGameScript>& wholeGameScripts() {
    static const std::vector<WholeGameScript> scripts = {
        {"LaysDrawsAndMoves", "00:00:01", {"Enter", "d", "Right", "2"}, 240},
        {"DeclinesQuitsAndTogglesSound",
         "13:37:00",
         {"Enter", "Right", "d", "q", "n", "Enter", "s", "2"},
         200},
        {"MovesLeft", "23:59:58", {"Enter", "d", "Left", "2", "Enter"}, 280},
    };
    return scripts;
}

}  // namespace skel::testing
