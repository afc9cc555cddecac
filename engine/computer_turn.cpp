#include "engine/computer_turn.h"

#include <vector>

#include "display/table.h"
#include "display/table_text.h"
#include "engine/cards.h"
#include "engine/game_events.h"
#include "engine/message_line.h"
#include "engine/pause.h"
#include "engine/rules.h"
#include "engine/status_panel.h"
#include "pc/services.h"
#include "state/game_state.h"

namespace skel {
namespace {

// Whether the computer has laid a card or passed in this turn.
bool turnOver = false;

void computerGoesOut() {
    showMessage("The computer is out of cards!");
    gs.wentOut = Side::Computer;
    gameEvents().tuneStarts(Tune::ComputerGoesOut);
    toneIfSoundOn(750, 5);
    toneIfSoundOn(500, 10);
    toneIfSoundOn(750, 5);
    toneIfSoundOn(500, 10);
}

std::vector<CardFace> computerCards() {
    std::vector<CardFace> cards;
    for (int i = 1; i <= gs.computerCount; ++i) {
        int card = gs.computerHand[i];
        cards.push_back(CardFace{gs.cardValue[card], gs.cardSuit[card]});
    }
    return cards;
}

}  // namespace

// Lays the first card in hand order that matches, holding back eights while
// any other card matches; with no match it draws one card at a time and
// looks again, and passes when the pile is empty.
void computerTurn() {
    showMessage("                         ");
    gameEvents().computerTurnBegins();
    turnOver = false;
    while (!turnOver) {
        showStatus(Status::ComputerTurn);
        std::vector<CardFace> cards = computerCards();
        int choice = computerChoice(cards, gs.cardValue[gs.topCard], gs.suitToMatch);
        if (choice >= 0) {
            gs.handPos = choice + 1;
            if (cards[static_cast<std::size_t>(choice)].value == kWildValue) {
                computerPlayEight();
            } else {
                computerPlayMatch();
            }
        } else {
            // The scan went past the last card without laying one; handPos
            // is the scan position, so it is left one beyond the hand.
            gs.handPos = gs.computerCount + 1;
            computerDrawOrPass();
        }
        locate(23, 27);
        printText("Hand", false);
        printNumber(gs.computerCount, false);
    }
}

void computerPlayMatch() {
    int position = gs.handPos;
    gs.topCard = gs.computerHand[position];
    gs.suitToMatch = gs.cardSuit[gs.topCard];
    gs.passCount = 0;
    gameEvents().computerChose(gs.suitToMatch);
    pauseForDelay();
    drawTopCard();
    drawSuitBox();
    --gs.computerCount;
    gameEvents().computerLaid();
    if (gs.computerCount == 0) {
        computerGoesOut();
    } else {
        removeFromComputerHand(position);
    }
    turnOver = true;
}

// The new suit is one of the three other than the suit to match before the
// eight, each as likely, whatever the computer holds. It is drawn as the
// eight is chosen, to be told with it, and stands once the eight is shown
// (nothing in between draws a random number).
void computerPlayEight() {
    int position = gs.handPos;
    gs.topCard = gs.computerHand[position];
    Suit named = gs.suitToMatch;
    if (gs.computerCount > 1) {
        const Suit formerSuit = gs.suitToMatch;
        named = suitFromNumber(randomInt(kSuitCount));
        while (named == formerSuit) named = suitFromNumber(randomInt(kSuitCount));
    }
    gameEvents().computerChose(named);
    --gs.computerCount;
    gameEvents().computerLaid();
    pauseForDelay();
    drawTopCard();
    if (gs.computerCount > 0) {
        gs.suitToMatch = named;
        gs.passCount = 0;
        showStatus(Status::SuitChange);
        gameEvents().computerNamedSuit();
        pauseForDelay();
        drawSuitBox();
        removeFromComputerHand(position);
    } else {
        computerGoesOut();
    }
    turnOver = true;
}

void computerDrawOrPass() {
    if (gs.deckTop < 1) {
        showStatus(Status::PileExhausted);
        gameEvents().pileExhausted();
        ++gs.passCount;
        turnOver = true;
        showMessage("The computer passes...          ");
        pauseForDelay();
    } else {
        gs.passCount = 0;
        showStatus(Status::ComputerDraw);
        pauseForDelay();
        drawCard(gs.computerHand, gs.computerCount);
        gameEvents().computerDrew();
    }
}

}  // namespace skel
