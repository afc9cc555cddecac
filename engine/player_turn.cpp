#include "engine/player_turn.h"

#include <string>

#include "display/hand.h"
#include "display/table.h"
#include "display/table_text.h"
#include "engine/cards.h"
#include "engine/game_events.h"
#include "engine/message_line.h"
#include "engine/pause.h"
#include "engine/rules.h"
#include "engine/shell_hooks.h"
#include "engine/status_panel.h"
#include "pc/keys.h"
#include "pc/services.h"
#include "state/game_state.h"

namespace skel {
namespace {

bool isLeftKey(const std::string& key) {
    return key == gs.keyLeftArrow || key == gs.keyLeftDigit;
}
bool isRightKey(const std::string& key) {
    return key == gs.keyRightArrow || key == gs.keyRightDigit;
}
bool isLetter(const std::string& key, char lower) {
    return key.size() == 1 && (key[0] == lower || key[0] == lower - 'a' + 'A');
}

void playerGoesOut() {
    eraseFirstHandCard();
    showMessage("You are out of cards!               ");
    gs.wentOut = Side::Player;
    gameEvents().tuneStarts(Tune::YouGoOut);
    toneIfSoundOn(500, 5);
    toneIfSoundOn(750, 10);
    toneIfSoundOn(500, 5);
    toneIfSoundOn(750, 10);
}

void refuseCard() {
    gameEvents().tuneStarts(Tune::RefusedCard);
    toneIfSoundOn(750, 5);
    toneIfSoundOn(500, 10);
    showMessage("Invalid card to lay down            ");
    gameEvents().cardRefused();
    gs.keepTurn = 1;
}

// The card under the cursor: an eight is always accepted, then the top
// card's value, then the suit to match.
void tryToLay() {
    gs.handPos = handPositionUnderCursor(gs.cursorX, gs.cursorY);
    gs.keepTurn = 0;
    showMessage("                         ");
    int card = gs.playerHand[gs.handPos];
    CardFace face{gs.cardValue[card], gs.cardSuit[card]};
    if (face.value == kWildValue) {
        playEight();
    } else if (matchesTop(face, gs.cardValue[gs.topCard], gs.suitToMatch)) {
        layCard();
    } else {
        refuseCard();
    }
}

// Every read starts from an empty lastKey, as in the turn's own key loop, so
// that a key dropped or used here never stands in lastKey while the next one
// is awaited.
void chooseSuit() {
    for (;;) {
        gs.lastKey.clear();
        gs.lastKey = waitKey(Prompt::Suit);
        if (isRightKey(gs.lastKey)) {
            gs.suitToMatch = nextSuit(gs.suitToMatch);
            drawSuitBox();
            gameEvents().suitStepped();
        } else if (isLeftKey(gs.lastKey)) {
            gs.suitToMatch = previousSuit(gs.suitToMatch);
            drawSuitBox();
            gameEvents().suitStepped();
        } else if (gs.lastKey == keys::kEnter) {
            return;
        }
    }
}

}  // namespace

void playerTurn() {
    for (;;) {
        putImage(gs.cursorX, gs.cursorY, gs.cursorImage, PutMode::Xor);
        gs.lastKey.clear();
        gs.lastKey = waitKey(Prompt::Turn);
        putImage(gs.cursorX, gs.cursorY, gs.cursorImage, PutMode::Xor);
        const std::string key = gs.lastKey;
        if (isLeftKey(key)) {
            moveCursorLeft();
            gameEvents().cursorMoved();
        } else if (isRightKey(key)) {
            moveCursorRight();
            gameEvents().cursorMoved();
        } else if (isLetter(key, 's')) {
            callShellHook(shellHooks().toggleSound);
        } else if (isLetter(key, 'p')) {
            callShellHook(shellHooks().setDelay);
        } else if (isLetter(key, 'h')) {
            callShellHook(shellHooks().showHelp);
        } else if (isLetter(key, 'q')) {
            callShellHook(shellHooks().confirmQuit);
            if (gs.lastKey == "Q") return;
        } else if (isLetter(key, 'd')) {
            gs.handPos = gs.playerCount;
            drawOrPass();
            if (gs.keepTurn == 0) return;
        } else if (key == keys::kEnter) {
            tryToLay();
            if (gs.keepTurn == 0) return;
        }
    }
}

void layCard() {
    gs.topCard = gs.playerHand[gs.handPos];
    gs.suitToMatch = gs.cardSuit[gs.topCard];
    gs.passCount = 0;
    --gs.playerCount;
    gameEvents().playerLaid();
    drawTopCard();
    drawSuitBox();
    if (gs.playerCount < 1) {
        playerGoesOut();
    } else {
        removeFromPlayerHand(gs.handPos);
    }
}

// After an eight the player steps through the suits with the move keys; the
// top card keeps showing the eight's own suit, only the box changes.
void playEight() {
    --gs.playerCount;
    gs.topCard = gs.playerHand[gs.handPos];
    gs.suitToMatch = gs.cardSuit[gs.topCard];
    gameEvents().playerLaid();
    drawTopCard();
    drawSuitBox();
    if (gs.playerCount < 1) {
        playerGoesOut();
        return;
    }
    gs.passCount = 0;
    showStatus(Status::ChangeSuit);
    gameEvents().suitChoiceBegins();
    chooseSuit();
    gameEvents().suitChosen();
    removeFromPlayerHand(gs.handPos);
    gs.keepTurn = 0;
}

void drawOrPass() {
    if (gs.deckTop > 0) {
        gs.passCount = 0;
        drawCard(gs.playerHand, gs.playerCount);
        gs.shownCount = gs.playerCount;
        gameEvents().playerDrew();
        gs.keepTurn = 1;
    } else {
        showStatus(Status::PileExhausted);
        gameEvents().pileExhausted();
        ++gs.passCount;
        showMessage("You pass...                    ");
        pauseForDelay();
        gs.keepTurn = 0;
    }
    drawHand();
}

}  // namespace skel
