#pragma once

#include "host/key_caps.h"
#include "pc/prompt.h"
#include "state/suit.h"

namespace skel {

// The caps of the prompt: in a turn the letters that no click on the table
// stands for (D, S, P, H; the cards, Q-QUIT and the right button are clicks
// already), at the delay question its nine digits, at the suit choice the four
// suits, each the arrows from the suit shown to it the shorter way and Enter.
// The menu, the quit question and the pages that take any key have none: a
// click on their texts, or anywhere, answers them.
PromptCaps promptCaps(Prompt prompt, Suit shownSuit);

// The same against the game of the moment: the suit the box shows now.
PromptCaps currentPromptCaps(Prompt prompt);

}  // namespace skel
