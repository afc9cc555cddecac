#pragma once

// Follows a game wait by wait and checks that the engine keeps the rules.
//
// The checker holds its own picture of the game (the hands, the pile, the
// laid cards, the totals) and is told, at every blocking wait, which key was
// typed at the previous wait and what the game's prompt, state and screen are
// now. It works out from the rules what the key and any computer turn it set
// off must have done and what the game must wait for next, compares that
// with the prompt and state it is shown, and checks the
// invariants of a round: every CardId in exactly one place, the counts, the
// status and message texts, the tones, the points and totals, the end of the
// round and of the game. Only two things are not predictable: a new deal
// (checked for its own rules, then taken over) and the suit the computer
// names after an eight (checked to be another suit, then taken over).
//
// The same checker reads an in-process game (states taken from GameState)
// and a harness trace (states taken from its JSON records).

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pc/prompt.h"

namespace skel::testing {

// The game state at a wait, as the trace gives it: hands hold their first
// count entries only.
struct State {
    std::array<int, 45> cardValue{};
    std::array<int, 45> cardSuit{};
    std::array<int, 45> deckOrder{};
    int deckTop = 0;
    std::vector<int> playerHand;
    std::vector<int> computerHand;
    int topCard = 0;
    int suitToMatch = 0;
    int playerTotal = 0;
    int computerTotal = 0;
    int wentOut = 0;
    int passCount = 0;
    int keepTurn = 0;
    int handPos = 0;
    int shownCount = 0;
    int cursorX = 0;
    int cursorY = 0;
    int soundSetting = 0;
    int delaySetting = 0;
    std::string lastKey;      // as a key name of a script
    std::string roundEndKey;  // as a key name
};

State stateFromGame();
State stateFromTrace(const nlohmann::json& state);

using ToneList = std::vector<std::pair<int, int>>;

struct Snapshot {
    Prompt prompt = Prompt::None;
    bool graphics = true;
    ToneList tones;
    State state;
    // The screen as text: the trace's lines, or read from the live machine
    // cell by cell as the checks ask for them.
    std::vector<std::string> lines;
    bool live = false;

    // count characters from (row, column), each as UTF-8.
    std::string cells(int row, int column, int count) const;
    const std::string& line(int row) const;

  private:
    mutable std::vector<std::optional<std::string>> liveLines_;
};

// The live machine's state, the tones since the last call and its screen.
Snapshot snapshotOfGame();
Snapshot snapshotOfTrace(const nlohmann::json& record);

struct GameStats {
    int games = 0;
    int rounds = 0;
    int keys = 0;
    int playerLays = 0;
    int playerEights = 0;
    int refusals = 0;
    int playerDraws = 0;
    int playerPasses = 0;
    int computerLays = 0;
    int computerEights = 0;
    int computerDraws = 0;
    int computerPasses = 0;
    int playerOut = 0;
    int computerOut = 0;
    int bothPassed = 0;
    int youWin = 0;
    int computerWins = 0;
    int drawnGames = 0;
    int quits = 0;
    int soundToggles = 0;
    int silentTones = 0;  // tunes that sound off kept quiet

    GameStats& operator+=(const GameStats& other);
};

class GameChecker {
  public:
    // menuAfterGame: a trace, where the menu follows a game; otherwise
    // playGame returns to the test.
    GameChecker(std::string runName, bool menuAfterGame);

    // In-process: a game starts with the state as it is now.
    void expectNewGame(const State& now);
    // A trace: its first record, at the menu.
    void startAtMenu(const Snapshot& first);
    // key: the key name typed at the previous wait; next: the next wait.
    void step(const std::string& key, const Snapshot& next);
    // In-process: playGame has returned after the key typed at the last wait.
    void gameReturned(const std::string& key);

    // What the rules say the game waits for now (None before a game's first
    // wait in-process).
    Prompt prompt() const { return prompt_; }
    bool failed() const { return failed_; }
    const GameStats& stats() const { return stats_; }
    // The player's hand as the rules have it (during the suit choice, with
    // the eight still in it).
    const std::vector<int>& fullPlayerHand() const;

  private:
    void fail(const std::string& what);
    void check(bool ok, const std::string& what) {
        if (!ok) fail(what);
    }

    int value(int id) const { return m_.cardValue[static_cast<std::size_t>(id)]; }
    int suit(int id) const { return m_.cardSuit[static_cast<std::size_t>(id)]; }
    void tone(int frequency, int ticks);
    void tune(const ToneList& tones);

    void playerKey(const std::string& key, const Snapshot& next);
    void suitKey(const std::string& key, const Snapshot& next);
    void layUnderCursor(const Snapshot& next);
    void playerGoesOut();
    void endPlayerTurn(const Snapshot& next);
    void computerTurn(const Snapshot& next);
    void roundOver();
    void endGame();
    void newRound(const Snapshot& next, bool newGame);

    void quitAnswered(const std::string& key, const Snapshot& next);
    void tallyShown();

    // From the tally's second screen on, the player's hand is the
    // computer's; before it the two never share a card. Only the result
    // shows a total past 99. These tell apart the waits that share a prompt.
    bool handsAlike() const { return m_.playerHand == m_.computerHand; }
    bool over() const { return m_.playerTotal > 99 || m_.computerTotal > 99; }
    std::string waitName() const;

    void compare(const Snapshot& next);
    void checkScreen(const Snapshot& next);
    void checkConservation(const Snapshot& next);

    std::string runName_;
    bool menuAfterGame_;
    Prompt prompt_ = Prompt::None;
    bool gameOver_ = false;  // in-process: playGame has to return now
    bool failed_ = false;
    int waitNumber_ = 0;
    std::string lastStep_;

    State m_;                       // the state the rules give
    std::set<int> laid_;            // the discard pile
    std::vector<int> beforeEight_;  // the hand while the suit is chosen
    int eightPosition_ = 0;
    std::string message_;  // row 25 as it must read (blanks cut)
    ToneList tones_;       // tones the last step must have played
    int playerPoints_ = 0;
    int computerPoints_ = 0;
    bool roundEndedByPasses_ = false;
    bool newRoundPending_ = false;
    bool newGamePending_ = false;
    GameStats stats_;
};

}  // namespace skel::testing
