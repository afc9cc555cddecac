#pragma once

// The invariants a run of the game keeps at every blocking wait, whatever
// keys it is given.
//
// The checker is shown, wait after wait, what the wait is for (the prompt
// the game gave it) and the game state at that moment. Where one prompt
// stands for several screens, the state tells them apart: the tally's second
// screen copies the computer's hand over the player's, so from there to the
// next deal both hands are alike, and only the result shows totals past 99.
// It does not predict what a key does (bursts of typed-ahead keys make that a
// model of its own); it checks what must hold at any wait and what may change
// between two waits:
// - every wait says what it waits for: no wait comes without a prompt;
// - the counts, deckTop and the settings stay in their ranges;
// - in a round, every CardId is in at most one place (the pile's positions
//   1..deckTop, the player's hand, the computer's hand, the top card), and a
//   card only moves forward: from the pile to a hand, from a hand to the top,
//   from the top out of play; never from one hand to the other, never back;
//   the deck order and the cards' faces stay as dealt;
// - the cursor stands on a card of the hand while the player's turn waits;
// - the totals start at 0, never shrink, and grow only by the points of the
//   hands the tally showed;
// - a game ends back at the menu only after its result or a confirmed quit,
//   and within a bound of waits.

#include <array>
#include <string>

#include "pc/prompt.h"
#include "state/game_state.h"

namespace skel::soak {

// What a wait stands on, in words: the prompt, told apart by the state
// where the prompt alone does not say ("the tally of your hand").
std::string waitName(Prompt prompt, const GameState& s);

// A hand's points: an eight counts 25, every other card its value.
int handPoints(const GameState& s, const CardTable& hand, int count);

class SoakChecker {
  public:
    explicit SoakChecker(long maxWaitsPerGame = 20000) : maxWaitsPerGame_(maxWaitsPerGame) {}

    // The start of a run: the program has just started up.
    void reset();
    // One wait; returns what broke, or "" when everything holds.
    std::string atWait(Prompt prompt, const GameState& s);

    long gamesStarted() const { return gamesStarted_; }
    long gamesFinished() const { return gamesFinished_; }
    long gamesWon() const { return gamesWon_; }
    long gamesQuit() const { return gamesQuit_; }
    long rounds() const { return rounds_; }
    bool inGame() const { return inGame_; }

  private:
    enum Place : char { Pile, PlayerHand, ComputerHand, Top, Out };

    std::string checkRanges(const GameState& s) const;
    std::string checkGameWait(Prompt prompt, const GameState& s);
    std::string checkRound(Prompt prompt, const GameState& s);
    std::string checkNewDeal(const GameState& s) const;
    std::string checkCursor(Prompt prompt, const GameState& s) const;
    std::string checkTotals(Prompt prompt, const GameState& s);
    std::string previousName() const { return waitName(previousPrompt_, previous_); }
    std::string gameEnded(const GameState& s);

    long maxWaitsPerGame_;
    bool started_ = false;
    bool inGame_ = false;
    bool inRound_ = false;
    long gameWaits_ = 0;
    Prompt previousPrompt_ = Prompt::Menu;
    GameState previous_;
    std::array<Place, kDeckSize + 1> places_{};
    int playerPoints_ = 0;
    int computerPoints_ = 0;
    long gamesStarted_ = 0;
    long gamesFinished_ = 0;
    long gamesWon_ = 0;
    long gamesQuit_ = 0;
    long rounds_ = 0;
};

}  // namespace skel::soak
