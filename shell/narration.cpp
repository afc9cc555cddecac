#include "narration.h"

#include <array>

#include "game_state.h"
#include "hand.h"
#include "machine.h"
#include "pause.h"

namespace skel {
namespace {

// Rows 1..15 of the table and the tally screens hold the hand's pictures;
// their cards are named from the state instead.
constexpr int kLastHandRow = 15;

std::vector<std::string> screenRows() {
    return machine().screen().asText();
}

std::string messageLine() {
    return readableText(machine().screen().rowAsText(25));
}

std::string count(int n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string handList(int handCount) {
    std::string list;
    for (int i = 1; i <= handCount; ++i) {
        if (i > 1) list += ", ";
        list += cardName(gs.playerHand[i]);
    }
    return list;
}

std::string cursorLine() {
    int position = handPositionUnderCursor(gs.cursorX, gs.cursorY);
    if (position < 1 || position > gs.playerCount) return "";
    return "Card " + std::to_string(position) + " of " + std::to_string(gs.playerCount) + ": " +
           cardName(gs.playerHand[position]);
}

// The status panel's two words, said as what they mean.
std::string statusPhrase(const std::vector<std::string>& rows) {
    auto word = [&](int row) {
        std::vector<std::string> cells = textCells(rows[static_cast<std::size_t>(row - 1)]);
        std::string text;
        for (std::size_t column = 27; column <= 35 && column <= cells.size(); ++column) {
            text += cells[column - 1];
        }
        return readableText(text);
    };
    std::string first = word(19);
    std::string second = word(20);
    struct Phrase {
        const char* first;
        const char* second;
        const char* said;
    };
    static constexpr std::array<Phrase, 6> kPhrases = {{
        {"YOUR", "PLAY", "Your play."},
        {"COMPUTER", "TURN", "The computer's turn."},
        {"COMPUTER", "DRAW", "The computer draws."},
        {"PILE", "EXHAUSTED", "The pile is exhausted."},
        {"CHANGE", "SUIT", "Choose a suit with left and right, then Enter."},
        {"SUIT", "CHANGE", "The computer has named the suit."},
    }};
    for (const Phrase& phrase : kPhrases) {
        if (first == phrase.first && second == phrase.second) return phrase.said;
    }
    if (first.empty()) return second;
    return second.empty() ? first : first + " " + second;
}

std::vector<std::string> describeTable(const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    lines.push_back(gs.playerCount > 0 ? "Your hand: " + handList(gs.playerCount) + "."
                                       : "Your hand is empty.");
    lines.push_back("Top card " + cardName(gs.topCard) + ".");
    lines.push_back("Suit to match: " + suitName(gs.suitToMatch) + ".");
    lines.push_back("The computer holds " + count(gs.computerCount, "card") + ".");
    std::string message = readableText(rows[24]);
    if (!message.empty()) lines.push_back(message);
    std::string status = statusPhrase(rows);
    if (!status.empty()) lines.push_back(status);
    if (status == "Your play.") {
        std::string cursor = cursorLine();
        if (!cursor.empty()) lines.push_back("Cursor on c" + cursor.substr(1) + ".");
    }
    return lines;
}

// A tally screen: the hand's points first, then its cards (the tally shows
// either hand through the player's hand), then the rest of the screen.
std::vector<std::string> describeTalliedHand(const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    lines.push_back(readableText(rows[18]));
    lines.push_back(gs.playerCount > 0 ? "Cards: " + handList(gs.playerCount) + "." : "No cards.");
    for (int row = kLastHandRow + 1; row <= 25; ++row) {
        if (row == 19) continue;
        std::string text = readableText(rows[static_cast<std::size_t>(row - 1)]);
        if (!text.empty()) lines.push_back(text);
    }
    return lines;
}

// Any other screen is read line by line from the top, but the row named
// first, which holds what matters most there.
std::vector<std::string> describeText(const std::vector<std::string>& rows, int firstRow) {
    std::vector<std::string> lines;
    if (firstRow > 0) {
        std::string text = readableText(rows[static_cast<std::size_t>(firstRow - 1)]);
        if (!text.empty()) lines.push_back(text);
    }
    for (int row = 1; row <= 25; ++row) {
        if (row == firstRow) continue;
        std::string text = readableText(rows[static_cast<std::size_t>(row - 1)]);
        if (!text.empty()) lines.push_back(text);
    }
    return lines;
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

std::string suitName(Suit suit) {
    static constexpr std::array<const char*, 4> kNames = {"spades", "hearts", "diamonds", "clubs"};
    int number = suitNumber(suit);
    if (number < 1 || number > kSuitCount) return "no suit";
    return kNames[static_cast<std::size_t>(number - 1)];
}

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
        if (blank && !text.empty() && byte != ':') text += ' ';
        blank = false;
        text += static_cast<char>(byte);
    }
    return text;
}

std::vector<std::string> Narrator::describeScreen() const {
    if (!viewKnown_) return {};
    std::vector<std::string> rows = screenRows();
    switch (view_) {
        case View::Table:
            return describeTable(rows);
        case View::YourHand:
        case View::ComputerHand:
            return describeTalliedHand(rows);
        case View::Result:
            return describeText(rows, 18);
        default:
            return describeText(rows, 0);
    }
}

void Narrator::say(const std::string& line, bool aboutCursor) {
    if (!line.empty()) machine().narrate(line, aboutCursor);
}

void Narrator::viewShown(View view) {
    view_ = view;
    viewKnown_ = true;
    lastMessage_ = messageLine();
    for (const std::string& line : describeScreen()) say(line);
}

void Narrator::messageLineChanged() {
    std::string message = messageLine();
    if (message == lastMessage_) return;
    lastMessage_ = message;
    say(message);
}

// With the sound off no tones sound, so there is nothing to caption.
void Narrator::tuneStarts(Tune tune) {
    if (!gs.soundOn) return;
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
    if (!viewKnown_ || view_ != View::Table) {
        viewShown(View::Table);
    } else {
        say("Your play.");
    }
}

void Narrator::cursorMoved() {
    say(cursorLine(), true);
}

void Narrator::playerLaid() {
    std::string line = "You lay " + cardName(gs.topCard) + ".";
    if (gs.playerCount > 0) line += " " + count(gs.playerCount, "card") + " left.";
    say(line);
}

void Narrator::suitChoiceBegins() {
    say("Choose a suit with left and right, then Enter. Suit to match: " +
        suitName(gs.suitToMatch) + ".");
}

void Narrator::suitStepped() {
    say("Suit to match: " + suitName(gs.suitToMatch), true);
}

void Narrator::suitChosen() {
    say("You choose " + suitName(gs.suitToMatch) + ".");
}

void Narrator::playerDrew() {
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
    say("Delay " + std::to_string(gs.delaySetting / kDelayUnit) + ".");
}

void Narrator::quitAnswered() {
    say(gs.lastKey == "Q" ? "Quit: yes." : "Quit: no.");
}

void installNarration() {
    static Narrator narrator;
    installGameEvents(&narrator);
    machine().setDescriber([] { return narrator.describeScreen(); });
}

}  // namespace skel
