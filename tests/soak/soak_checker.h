#pragma once

// The invariants a run of the game keeps at every blocking wait, whatever
// keys it is given.
//
// The checker is shown, wait after wait, which screen the wait stands on and
// the game state at that moment. It does not predict what a key does (bursts
// of typed-ahead keys make that a model of its own); it checks what must hold
// at any wait and what may change between two waits:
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

#include "game_state.h"

namespace skel::soak {

// The screen a wait stands on, as its text shows it.
enum class WaitScreen {
    Menu,
    Rules,
    PlayerTurn,  // the table with "YOUR PLAY", its questions included
    SuitChoice,
    Help,
    YourHand,
    ComputerHand,
    RoundPrompt,
    PromptQuit,
    GameResult,
    Unknown,
};

const char* screenName(WaitScreen screen);

// A hand's points: an eight counts 25, every other card its value.
int handPoints(const GameState& s, const CardTable& hand, int count);

class SoakChecker {
  public:
    explicit SoakChecker(long maxWaitsPerGame = 20000) : maxWaitsPerGame_(maxWaitsPerGame) {}

    // The start of a run: the program has just started up.
    void reset();
    // One wait; returns what broke, or "" when everything holds.
    std::string atWait(WaitScreen screen, const GameState& s);

    long gamesStarted() const { return gamesStarted_; }
    long gamesFinished() const { return gamesFinished_; }
    long gamesWon() const { return gamesWon_; }
    long gamesQuit() const { return gamesQuit_; }
    long rounds() const { return rounds_; }
    bool inGame() const { return inGame_; }

  private:
    enum Place : char { Pile, PlayerHand, ComputerHand, Top, Out };

    std::string checkRanges(const GameState& s) const;
    std::string checkGameWait(WaitScreen screen, const GameState& s);
    std::string checkRound(WaitScreen screen, const GameState& s);
    std::string checkNewDeal(const GameState& s) const;
    std::string checkCursor(WaitScreen screen, const GameState& s) const;
    std::string checkTotals(WaitScreen screen, const GameState& s);
    std::string gameEnded(const GameState& s);

    long maxWaitsPerGame_;
    bool started_ = false;
    bool inGame_ = false;
    bool inRound_ = false;
    long gameWaits_ = 0;
    WaitScreen previousScreen_ = WaitScreen::Menu;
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
