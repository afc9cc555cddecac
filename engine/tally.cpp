#include "engine/tally.h"

#include <vector>

#include "display/hand.h"
#include "engine/game_events.h"
#include "engine/pause.h"
#include "engine/rules.h"
#include "engine/shell_hooks.h"
#include "pc/colours.h"
#include "pc/own_function.h"
#include "pc/services.h"
#include "state/game_state.h"

namespace skel {
namespace {

int pointsOf(const CardTable& hand, int count) {
    std::vector<CardFace> cards;
    for (int i = 1; i <= count; ++i) {
        cards.push_back(CardFace{gs.cardValue[hand[i]], gs.cardSuit[hand[i]]});
    }
    return handPoints(cards);
}

void waitForAnyKey(const char* prompt) {
    discardPendingKeys();
    locate(25, 7);
    printText(prompt, false);
    gameEvents().messageShown(prompt);
    waitKey(Prompt::Continue);
}

// Text the tally reads as printed.
void printShown(std::string_view text, bool endLine) {
    gameEvents().textShown(cursorRow(), text);
    printText(text, endLine);
}

void showHandPoints(Side side, int column, int points) {
    locate(19, column);
    printText("=", false);
    printNumber(points, true);
    gameEvents().handTallied(side, points);
}

void showResultLine(int column, const char* text) {
    printText("", true);
    tabTo(column);
    printShown(text, true);
    gameEvents().resultShown();
}

}  // namespace

SKEL_OWN_FUNCTION void roundTally() {
    clearScreen();
    if (gs.passCount > 1) {
        locate(22, 1);
        printShown("Since both players cannot play, let's", true);
        printShown("tally the scores", true);
    }
    locate(19, 1);
    printShown("Your hand", true);
    gs.handPos = 1;
    drawHand();
    int playerHandPoints = pointsOf(gs.playerHand, gs.playerCount);
    showHandPoints(Side::Player, 11, playerHandPoints);
    gameEvents().screenShown(Prompt::Continue);
    waitForAnyKey("[Hit any key to continue]");

    clearScreen();
    locate(19, 1);
    printShown("Computer hand", true);
    gs.handPos = 1;
    int computerHandPoints = pointsOf(gs.computerHand, gs.computerCount);
    gs.playerCount = gs.computerCount;
    for (int i = 1; i <= gs.computerCount; ++i) gs.playerHand[i] = gs.computerHand[i];
    drawHand();
    showHandPoints(Side::Computer, 15, computerHandPoints);
    gameEvents().screenShown(Prompt::Continue);
    waitForAnyKey("[Hit any key to continue]");

    gs.playerTotal += playerHandPoints;
    gs.computerTotal += computerHandPoints;
    clearScreen();
    drawBox(59, 62, 235, 98, graphics_colour::kCyan);
    drawBox(62, 65, 232, 95, graphics_colour::kCyan);
    locate(10, 10);
    printShown("Your total    :", false);
    printNumber(gs.playerTotal, true);
    gameEvents().totalShown(Side::Player, gs.playerTotal);
    locate(11, 10);
    printShown("Computer total:", false);
    printNumber(gs.computerTotal, true);
    gameEvents().totalShown(Side::Computer, gs.computerTotal);
    locate(17, 1);

    // roundEndKey keeps what it holds (a game ended by Q leaves its Q there)
    // until the key that answers this screen comes: the prompt's key is the
    // round-end key, and the result's leaves it empty, so no quit question
    // follows the result.
    if (gs.playerTotal > kTotalLimit || gs.computerTotal > kTotalLimit) {
        showGameResult();
        gs.roundEndKey.clear();
    } else {
        printText("", true);
        discardPendingKeys();
        tabTo(5);
        printShown("Hit any key for another round", true);
        locate(kQuitWordAtTally.row, kQuitWordAtTally.column);
        printShown(kQuitWordAtTally.text, false);
        gameEvents().screenShown(Prompt::AnotherRound);
        gs.roundEndKey = waitKey(Prompt::AnotherRound);
        clearScreen();
    }
    if (gs.roundEndKey == "Q" || gs.roundEndKey == "q") {
        callShellHook(shellHooks().confirmQuit);
    }
    gs.roundEndKey = gs.lastKey == "Q" ? "Q" : "";
}

// The lower total wins.
void showGameResult() {
    if (gs.computerTotal > gs.playerTotal) {
        showResultLine(16, "You Win!");
        gameEvents().tuneStarts(Tune::YouWin);
        toneIfSoundOn(500, 5);
        toneIfSoundOn(750, 10);
    } else if (gs.playerTotal > gs.computerTotal) {
        showResultLine(11, "The Computer Wins!");
        gameEvents().tuneStarts(Tune::ComputerWins);
        toneIfSoundOn(750, 5);
        toneIfSoundOn(500, 10);
    } else {
        showResultLine(4, "It's a draw!");
        gameEvents().tuneStarts(Tune::Draw);
        toneIfSoundOn(750, 5);
        toneIfSoundOn(500, 5);
        toneIfSoundOn(750, 10);
    }
    locate(25, 1);
    printText("                         ", false);
    waitForAnyKey("[HIT ANY KEY TO CONTINUE]");
}

}  // namespace skel
