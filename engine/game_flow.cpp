#include "engine/game_flow.h"

#include "display/hand.h"
#include "display/table.h"
#include "engine/cards.h"
#include "engine/computer_turn.h"
#include "engine/game_events.h"
#include "engine/game_watch.h"
#include "engine/player_turn.h"
#include "engine/rules.h"
#include "engine/status_panel.h"
#include "engine/tally.h"
#include "pc/own_function.h"
#include "pc/services.h"
#include "state/game_state.h"

namespace skel {
namespace {

void setUpRound() {
    if (gameWatch().roundBegins != nullptr) gameWatch().roundBegins();
    gameEvents().roundStarts();
    shuffleDeck();
    clearScreen();
    dealHands();
    layOutRound();
}

bool roundGoesOn() {
    return gs.wentOut == Side::None && gs.passCount < 2;
}

// The player's turn and then, while the round goes on, the computer's.
// Returns false when the player confirmed quitting.
SKEL_OWN_FUNCTION bool playTurns() {
    showStatus(Status::YourPlay);
    gs.shownCount = gs.playerCount;
    gameEvents().playerTurnBegins();
    playerTurn();
    if (gs.lastKey == "Q") return false;
    gs.cursorX = kCursorStartX;
    gs.cursorY = kCursorStartY;
    drawHand();
    if (roundGoesOn()) computerTurn();
    return true;
}

// Returns false when the player confirmed quitting during a turn.
SKEL_OWN_FUNCTION bool playRound() {
    setUpRound();
    do {
        if (!playTurns()) return false;
    } while (roundGoesOn());
    return true;
}

}  // namespace

void layOutRound() {
    drawTableFrame();
    gs.cursorX = kCursorStartX;
    gs.cursorY = kCursorStartY;
    gs.wentOut = Side::None;
    drawTopCard();
    drawSuitBox();
    gs.handPos = 1;
    drawHand();
    locate(22, 27);
    printText("Computer's", true);
    locate(23, 27);
    printText("Hand", false);
    printNumber(gs.computerCount, true);
}

namespace {

// Returns once the game is over: quit, or its result answered.
void playRounds() {
    for (;;) {
        if (!playRound()) return;
        roundTally();
        if (gs.playerTotal > kTotalLimit || gs.computerTotal > kTotalLimit ||
            gs.roundEndKey == "Q") {
            return;
        }
    }
}

}  // namespace

void playGame() {
    buildCardTables();
    gs.playerTotal = 0;
    gs.computerTotal = 0;
    if (gameWatch().gameBegins != nullptr) gameWatch().gameBegins();
    playRounds();
    if (gameWatch().gameEnds != nullptr) gameWatch().gameEnds();
}

}  // namespace skel
