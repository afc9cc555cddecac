#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pc/prompt.h"

namespace skel {

// What each of the game's prompts takes, for everything that types keys for
// the player or shows which keys do something there: the pointer, the pad,
// the page's touch keys; and whether a game is in progress at it, for the
// game kept between runs.
struct PromptKeys {
    Prompt prompt;
    // The keys the prompt offers, as key texts, letters as capitals: those
    // the touch keys show, the only ones the pointer and the pad type there.
    // A prompt that takes any key offers Space for it.
    std::vector<std::string> offered;
    // Any key goes on: a page to read, a "hit any key" screen.
    bool anyKey = false;
    // The menu and the rules read from it stand outside a game; every other
    // prompt stands in one, but for the result's "hit any key", which only the
    // totals tell from a tally's.
    bool inGame = false;
};

// The row of the prompt.
const PromptKeys& promptKeys(Prompt prompt);

// Whether the prompt offers the key text; a letter counts in either case, as
// the game reads it.
bool promptOffers(Prompt prompt, std::string_view key);

}  // namespace skel
