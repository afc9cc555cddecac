/*
 * Turns game events into lines of plain text for the machine to narrate. The narrator keeps its
 * own copy of the characters printed on the screen and reads messages and prose back from it,
 * while cards, counts and suits come from the game state. An event for a whole screen records
 * which prompt is showing and describes everything on it; the other events say a single line or
 * update what is remembered. Since lines are built from the state at the moment of the event, an
 * event has to be raised after the state has changed.
 */
#include "narration.h"

#include <algorithm>
#include <array>

#include "game_state.h"
#include "machine.h"

namespace skel {
namespace {

// Rows 1..15 of the table and the tally screens hold the hand's pictures;
// their cards are named from the state instead.
constexpr int kLastHandRow = 15;

std::string count(int n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Hands are filled from index 1; entry 0 is never read.
std::string handList(int handCount) {
    std::string list;
    for (int i = 1; i <= handCount; ++i) {
        if (i > 1) list += ", ";
        list += cardName(gs.playerHand[i]);
    }
    return list;
}

int cursorPosition() {
    // Cards stand 16 pixels apart: an x of 5 to 20 gives position 1, and 21 starts position 2. A y
    // above 49 means the second row, which goes on after the 18 cards of the first, so x 5 there
    // is card 19.
    return (gs.cursorX + 11) / 16 + (gs.cursorY > 49 ? 18 : 0);
}

std::string cursorLine() {
    int position = cursorPosition();
    // Off the cards there is nothing to name; the empty line is dropped by say, and the hand is
    // not read outside its cards.
    if (position < 1 || position > gs.playerCount) return "";
    return "Card " + std::to_string(position) + " of " + std::to_string(gs.playerCount) + ": " +
           cardName(gs.playerHand[position]);
}

// The status panel's two words, said as what they mean; nothing while the
// panel is empty.
std::string statusMeaning(const StatusWords& status) {
    struct Phrase {
        const StatusWords* words;
        const char* said;
    };
    // Both words must match for a phrase to be chosen. describeTable compares the result with
    // "Your play.", so that wording has to change in both places together.
    static constexpr std::array<Phrase, 6> kPhrases = {{
        {&kYourPlay, "Your play."},
        {&kComputerTurn, "The computer's turn."},
        {&kComputerDraw, "The computer draws."},
        {&kPileExhausted, "The pile is exhausted."},
        {&kChangeSuit, "Choose a suit with left and right, then Enter."},
        {&kSuitChange, "The computer has named the suit."},
    }};
    for (const Phrase& phrase : kPhrases) {
        if (status.first == phrase.words->first && status.second == phrase.words->second) {
            return phrase.said;
        }
    }
    return "";
}

const char* tuneMeaning(Tune tune) {
    switch (tune) {
        case Tune::RefusedCard:
            return "refused card";
        case Tune::GoingOut:
            return "going out";
        case Tune::YouWin:
            return "you win";
        case Tune::ComputerWins:
            return "the computer wins";
        case Tune::Draw:
            return "a draw";
    }
    return "";
}

}  // namespace

std::string suitName(int suit) {
    static constexpr std::array<const char*, 4> kNames = {"spades", "hearts", "diamonds", "clubs"};
    if (suit < 1 || suit > 4) return "no suit";
    return kNames[static_cast<std::size_t>(suit - 1)];
}

// Card ids run from 1 to kDeckSize and index the value and suit tables; an id outside that range
// gives "no card" instead of a read past the tables. A card of value 8 and suit 2 is "8 of
// hearts".
std::string cardName(int cardId) {
    if (cardId < 1 || cardId > kDeckSize) return "no card";
    return std::to_string(gs.cardValue[cardId]) + " of " + suitName(gs.cardSuit[cardId]);
}

std::string readableText(const std::string& screenLine) {
    std::string text;
    bool blank = true;
    for (std::size_t i = 0; i < screenLine.size(); ++i) {
        auto byte = static_cast<unsigned char>(screenLine[i]);
        bool printable = byte > ' ' && byte < 0x7F;
        if (!printable) {
            blank = true;
            continue;
        }
        // A run of blanks or frame characters becomes one space, added only when a further
        // readable character follows, so none is left at either end. No space goes before a colon:
        // "  Score   : 12 " becomes "Score: 12".
        if (blank && !text.empty() && byte != ':') text += ' ';
        blank = false;
        text += static_cast<char>(byte);
    }
    return text;
}

Narrator::Narrator() {
    screenCleared();
}

void Narrator::characterPrinted(int row, int column, unsigned char c) {
    // Rows and columns count from 1, the array from 0; a row or column of 0 must not be passed.
    printed_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = c;
}

void Narrator::screenCleared() {
    for (auto& row : printed_) row.fill(' ');
    // The status panel goes with the rest of the screen, so its words must not be told again as if
    // they still stood there.
    status_ = StatusWords{};
}

void Narrator::cellsFilled(int top, int left, int bottom, int right) {
    for (int row = top; row <= bottom; ++row) {
        auto& cells = printed_[static_cast<std::size_t>(row - 1)];
        // All four bounds are inclusive: left 3 and right 5 blank the indexes 2, 3 and 4.
        std::fill(cells.begin() + left - 1, cells.begin() + right, ' ');
    }
}

std::string Narrator::printedRow(int row) const {
    const auto& cells = printed_[static_cast<std::size_t>(row - 1)];
    return readableText(std::string(cells.begin(), cells.end()));
}

std::vector<std::string> Narrator::describeTable() const {
    std::vector<std::string> lines;
    lines.push_back(gs.playerCount > 0 ? "Your hand: " + handList(gs.playerCount) + "."
                                       : "Your hand is empty.");
    lines.push_back("Top card " + cardName(gs.topCard) + ".");
    lines.push_back("Suit to match: " + suitName(gs.suitToMatch) + ".");
    lines.push_back("The computer holds " + count(gs.computerCount, "card") + ".");
    std::string message = printedRow(25);
    if (!message.empty()) lines.push_back(message);
    std::string status = statusMeaning(status_);
    if (!status.empty()) lines.push_back(status);
    if (status == "Your play.") {
        std::string cursor = cursorLine();
        // Replaces the capital C of the cursor line, so "Card 3 of 7: 8 of hearts" becomes "Cursor
        // on card 3 of 7: 8 of hearts."
        if (!cursor.empty()) lines.push_back("Cursor on c" + cursor.substr(1) + ".");
    }
    return lines;
}

// A tally screen: the hand's points first, then its cards (the tally shows
// either hand through the player's hand), then the rest of the screen.
std::vector<std::string> Narrator::describeTalliedHand() const {
    std::vector<std::string> lines;
    lines.push_back(printedRow(19));
    lines.push_back(gs.playerCount > 0 ? "Cards: " + handList(gs.playerCount) + "." : "No cards.");
    for (int row = kLastHandRow + 1; row <= Screen::kRows; ++row) {
        if (row == 19) continue;
        std::string text = printedRow(row);
        if (!text.empty()) lines.push_back(text);
    }
    return lines;
}

// Any other screen is read line by line from the top, but the row named
// first, which holds what matters most there.
std::vector<std::string> Narrator::describeLines(int firstRow) const {
    std::vector<std::string> lines;
    if (firstRow > 0) {
        std::string text = printedRow(firstRow);
        if (!text.empty()) lines.push_back(text);
    }
    for (int row = 1; row <= Screen::kRows; ++row) {
        if (row == firstRow) continue;
        std::string text = printedRow(row);
        if (!text.empty()) lines.push_back(text);
    }
    return lines;
}

std::vector<std::string> Narrator::describeScreen() const {
    // Has to be tested before the prompt, because resultShown also sets Prompt::Continue, which
    // would otherwise have the result read as a tallied hand. Row 18 is read first there.
    if (result_) return describeLines(18);
    switch (shown_) {
        case Prompt::None:
            return {};
        case Prompt::Turn:
            return describeTable();
        case Prompt::Continue:
            return describeTalliedHand();
        default:
            return describeLines(0);
    }
}

void Narrator::say(const std::string& line, bool aboutCursor) {
    if (!line.empty()) machine().narrate(line, aboutCursor);
}

void Narrator::tellScreen(Prompt prompt, bool result) {
    // describeScreen chooses by these two members, so they are set before it is called. The
    // message on row 25 is noted as well, so that messageLineChanged does not repeat it right
    // after the screen has been told.
    shown_ = prompt;
    result_ = result;
    lastMessage_ = printedRow(25);
    for (const std::string& line : describeScreen()) say(line);
}

void Narrator::screenShown(Prompt prompt) {
    tellScreen(prompt, false);
}

void Narrator::resultShown() {
    tellScreen(Prompt::Continue, true);
}

void Narrator::statusShown(const StatusWords& status) {
    status_ = status;
}

void Narrator::messageLineChanged() {
    std::string message = printedRow(25);
    if (message == lastMessage_) return;
    // A blank line is remembered too, although say drops it; the same message shown again after a
    // reported blank is therefore spoken again.
    lastMessage_ = message;
    say(message);
}

// With the sound off no tones sound, so there is nothing to caption.
void Narrator::tuneStarts(Tune tune) {
    if (gs.soundSetting != 1) return;
    std::string text = std::string("Sound: ") + tuneMeaning(tune);
    say(text);
    machine().caption(text);
}

void Narrator::roundStarts() {
    say("Mixing the deck.");
}

// The first turn of a round comes with the new table; later turns only say
// whose turn it is, the table having been told as it changed.
void Narrator::playerTurnBegins() {
    if (shown_ != Prompt::Turn) {
        screenShown(Prompt::Turn);
    } else {
        say("Your play.");
    }
}

void Narrator::cursorMoved() {
    say(cursorLine(), true);
}

void Narrator::playerLaid() {
    std::string line = "You lay " + cardName(gs.topCard) + ".";
    // After the last card the count is left out.
    if (gs.playerCount > 0) line += " " + count(gs.playerCount, "card") + " left.";
    say(line);
}

void Narrator::suitChoiceBegins() {
    say("Choose a suit with left and right, then Enter. Suit to match: " +
        suitName(gs.suitToMatch) + ".");
}

void Narrator::suitStepped() {
    // Marked as a cursor line although no cursor moves: the speaking backend cancels the previous
    // one, so stepping quickly through the suits ends on the current suit and not in a queue.
    say("Suit to match: " + suitName(gs.suitToMatch), true);
}

void Narrator::suitChosen() {
    say("You choose " + suitName(gs.suitToMatch) + ".");
}

void Narrator::playerDrew() {
    // The card just drawn is taken to be the last in the hand, at index playerCount, so the count
    // must already include it.
    say("You draw " + cardName(gs.playerHand[gs.playerCount]) + ". You hold " +
        count(gs.playerCount, "card") + ".");
}

void Narrator::pileExhausted() {
    say("The pile is exhausted.");
}

void Narrator::computerTurnBegins() {
    say("The computer's turn.");
}

void Narrator::computerLaid() {
    std::string line = "The computer lays " + cardName(gs.topCard) + ".";
    if (gs.computerCount > 0) line += " It holds " + count(gs.computerCount, "card") + ".";
    say(line);
}

void Narrator::computerNamedSuit() {
    say("The computer names " + suitName(gs.suitToMatch) + ".");
}

void Narrator::computerDrew() {
    say("The computer draws a card. It holds " + count(gs.computerCount, "card") + ".");
}

void Narrator::delayAnswered() {
    say("Delay " + std::to_string(gs.delaySetting / 500) + ".");
}

void Narrator::quitAnswered() {
    // confirmQuit has turned a yes into "Q" before this event, so any other key here is a no.
    say(gs.lastKey == "Q" ? "Quit: yes." : "Quit: no.");
}

// A new machine starts with a clear screen, so the narrator starts afresh.
void installNarration() {
    // The machine must be installed first, and this has to run again for a new one, since the
    // print listener and the describer are set on the machine. The narrator is static because the
    // events, the screen and the describer all go on using it after this returns; assigning a
    // fresh value resets its memory and keeps its address.
    static Narrator narrator;
    narrator = Narrator();
    installGameEvents(&narrator);
    machine().screen().setPrintListener(&narrator);
    machine().setDescriber([] { return narrator.describeScreen(); });
}

}  // namespace skel
