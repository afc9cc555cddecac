#pragma once

// Whole games with known ends, each cut at the key that answers its result
// (or confirms quitting), so that a run of the script plays exactly one game
// and stops at the menu. The figures were read from the headless program's
// trace of the same script: its rounds (the tally's "another round" screens
// plus the last), the totals standing on the result screen.

#include <string>
#include <vector>

#include "tests/support/whole_game_scripts.h"

namespace skel::testing {

struct FinishedGame {
    const char* name;
    WholeGameScript script;
    const char* result;  // "win", "loss", "draw" or "quit"
    int rounds;
    int yourTotal;
    int computerTotal;

    friend void PrintTo(const FinishedGame& game, std::ostream* out) { *out << game.name; }
};

inline std::vector<std::string> tryEveryCard() {
    std::vector<std::string> cycle;
    for (int i = 0; i < 7; ++i) {
        cycle.emplace_back("Enter");
        cycle.emplace_back("Right");
    }
    cycle.emplace_back("d");
    return cycle;
}

inline const std::vector<FinishedGame>& finishedGames() {
    static const std::vector<FinishedGame> games = {
        {"AWin", {"AWin", "00:00:00", tryEveryCard(), 511}, "win", 3, 59, 154},
        {"ALoss", {"ALoss", "00:00:01", {"Enter", "d", "Right", "2"}, 121}, "loss", 1, 220, 16},
        {"ADraw", {"ADraw", "11:16:30", tryEveryCard(), 558}, "draw", 3, 102, 102},
        {"AQuit", {"AQuit", "12:00:00", {"Enter", "d", "q", "y"}, 4}, "quit", 1, 0, 0},
    };
    return games;
}

}  // namespace skel::testing
