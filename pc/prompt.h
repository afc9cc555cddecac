#pragma once

#include <optional>
#include <string_view>

namespace skel {

// What a blocking wait of the game waits for. The game says it with every
// wait and the machine keeps the latest, so that everything around the game
// (the trace, the pointer's keys, the narration, the checks) knows where the
// game stands without reading the screen.
enum class Prompt {
    None,          // no wait yet
    Menu,          // the main menu's choice
    Rules,         // a page of the rules
    Help,          // the help screen during a turn
    Turn,          // the player's turn, with the hand's cursor
    Suit,          // the suit to match after the player's eight
    Quit,          // the quit question, in a turn or after a round
    Delay,         // the delay question
    Continue,      // a "hit any key" screen of the tally or the result
    AnotherRound,  // the totals, with another round or Q to quit
};

// The prompt's name in the trace: "menu", "another-round", ...; "" for None.
std::string_view promptName(Prompt prompt);
// The prompt of a name of the trace, or nothing for any other text.
std::optional<Prompt> promptFromName(std::string_view name);

}  // namespace skel
