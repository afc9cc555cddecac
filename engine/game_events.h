#pragma once

#include <string_view>

#include "display/table_text.h"
#include "pc/prompt.h"
#include "state/game_state.h"

namespace skel {

// The tone sequences of the game, by what they mean (some of them sound the
// same, so only the place that plays one can name it).
enum class Tune { RefusedCard, YouGoOut, ComputerGoesOut, YouWin, ComputerWins, Draw };

// A line of the key list: a key as it is named and what it does.
struct KeyMeaning {
    std::string_view key;
    std::string_view meaning;
};

// Told of what happens in a game at the moment it happens, for a listener
// that follows the play, such as the spoken description. A listener reads the
// game state and must not change it; every call does nothing unless a listener
// is installed.
class GameEvents {
  public:
    virtual ~GameEvents() = default;

    // A screen that waits for a key is complete (or, for the table, drawn
    // again after the help screen); the prompt is that of the wait to come.
    // A new round's table is told by playerTurnBegins instead.
    virtual void screenShown(Prompt) {}
    // The game's result stands under the totals, before its tones and prompt.
    virtual void resultShown() {}
    // Row 25 now reads as this text, printed on it: a message, a prompt or
    // blanks.
    virtual void messageShown(std::string_view /*text*/) {}
    // This text was printed on the row, after what the row already reads,
    // on a screen that is not a page of prose (those are read as printed).
    virtual void textShown(int /*row*/, std::string_view /*text*/) {}
    // A page of prose (the rules, the help) is to be printed on the screen
    // just cleared, to be read as printed until the screen is cleared again.
    virtual void proseBegins() {}
    // The status panel now shows this.
    virtual void statusShown(Status) {}
    // The row just printed shows the points of a side's hand, or its total,
    // on the tally's screens.
    virtual void handTallied(Side, int /*points*/) {}
    virtual void totalShown(Side, int /*total*/) {}
    // The row just printed is this line of the key list.
    virtual void keyListed(const KeyMeaning&) {}
    // Called just before the tones of a sequence, whether or not the sound is on.
    virtual void tuneStarts(Tune) {}

    virtual void roundStarts() {}
    virtual void playerTurnBegins() {}
    virtual void cursorMoved() {}
    virtual void playerLaid() {}
    // The card under the cursor was refused; its message stands on row 25.
    virtual void cardRefused() {}
    virtual void suitChoiceBegins() {}
    virtual void suitStepped() {}
    virtual void suitChosen() {}
    virtual void playerDrew() {}
    // Either side found the pile empty and passes.
    virtual void pileExhausted() {}
    virtual void computerTurnBegins() {}
    // The computer has chosen the card it lays: it is the top card, still
    // counted in the computer's hand and not yet shown, which the pause for
    // the delay setting comes before. named is the suit to match once it is
    // shown: the card's own, or the suit named for an eight that leaves the
    // computer cards to play.
    virtual void computerChose(Suit /*named*/) {}
    virtual void computerLaid() {}
    virtual void computerNamedSuit() {}
    virtual void computerDrew() {}
    // The delay and quit questions stand on row 25 (instead of a
    // messageShown), then their answers.
    virtual void delayAsked() {}
    virtual void delayAnswered() {}
    virtual void quitAsked() {}
    virtual void quitAnswered() {}
};

// The listener of the run; nullptr removes it.
void installGameEvents(GameEvents* listener);
GameEvents& gameEvents();

}  // namespace skel
