#include "comforts/narration.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "display/hand.h"
#include "engine/pause.h"
#include "engine/rules.h"
#include "pc/machine.h"
#include "state/game_state.h"

namespace skel {
namespace {

// A said line built in one buffer, without the temporaries of adding strings:
// most keys of a game make one or more. The pieces gather in a small array of
// the line's own and go to the string in one piece when the line is read (or
// the array is full), so that a line of a few pieces costs one copy into the
// string. A line may be built in a string kept from line to line, which then
// needs no new memory once it has grown.
class Line {
  public:
    Line() : text_(own_) {}
    explicit Line(std::string& reused) : text_(reused) { text_.clear(); }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    [[gnu::always_inline]] Line& operator<<(std::string_view text) {
        if (text.size() > kRoom - used_) {
            spill();
            if (text.size() > kRoom) {
                text_.append(text);
                return *this;
            }
        }
        std::memcpy(pieces_.data() + used_, text.data(), text.size());
        used_ += text.size();
        return *this;
    }
    [[gnu::always_inline]] Line& operator<<(int n) {
        // Card values, counts and places, the most of what is said, have
        // one or two digits.
        if (n >= 0 && n < 100) {
            if (kRoom - used_ < 2) spill();
            if (n >= 10) pieces_[used_++] = static_cast<char>('0' + n / 10);
            pieces_[used_++] = static_cast<char>('0' + n % 10);
            return *this;
        }
        std::array<char, 12> digits{};
        auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
        return *this << std::string_view(digits.data(),
                                         static_cast<std::size_t>(end - digits.data()));
    }
    // The first size bytes of the 16, copied whole.
    Line& putPadded(const std::array<char, 16>& text, std::size_t size) {
        if (kRoom - used_ < text.size()) spill();
        std::memcpy(pieces_.data() + used_, text.data(), text.size());
        used_ += size;
        return *this;
    }
    const std::string& text() {
        spill();
        return text_;
    }
    std::string take() {
        spill();
        return std::move(text_);
    }

  private:
    void spill() {
        if (used_ == 0) return;
        text_.append(pieces_.data(), used_);
        used_ = 0;
    }

    // Room for any line but a whole hand's list, which spills once or twice.
    static constexpr std::size_t kRoom = 96;
    std::array<char, kRoom> pieces_;
    std::size_t used_ = 0;
    std::string own_;
    std::string& text_;
};

inline constexpr std::array<std::string_view, 4> kSuitWords = {"spades", "hearts", "diamonds",
                                                               "clubs"};

constexpr std::string_view suitWord(Suit suit) {
    int number = suitNumber(suit);
    if (number < 1 || number > kSuitCount) return "no suit";
    return kSuitWords[static_cast<std::size_t>(number - 1)];
}

// "9 of spades" for every value a card has (1 to 11) and every suit, "no
// suit" in place of a suit that is none, each in 16 bytes that are copied
// whole.
struct CardName {
    std::array<char, 16> text{};
    std::size_t size = 0;
};
inline constexpr int kCardValues = 11;

constexpr std::array<CardName, kCardValues*(kSuitCount + 1)> makeCardNames() {
    std::array<CardName, kCardValues*(kSuitCount + 1)> names{};
    for (int value = 1; value <= kCardValues; ++value) {
        for (int suit = 0; suit <= kSuitCount; ++suit) {
            CardName& name = names[static_cast<std::size_t>((value - 1) * (kSuitCount + 1) + suit)];
            auto put = [&name](std::string_view piece) {
                for (char c : piece) name.text[name.size++] = c;
            };
            if (value >= 10) name.text[name.size++] = static_cast<char>('0' + value / 10);
            name.text[name.size++] = static_cast<char>('0' + value % 10);
            put(" of ");
            put(suit == 0 ? std::string_view("no suit") : suitWord(suitFromNumber(suit)));
        }
    }
    return names;
}
inline constexpr auto kCardNames = makeCardNames();

Line& card(Line& line, int cardId) {
    if (cardId < 1 || cardId > kDeckSize) return line << "no card";
    int value = gs.cardValue[cardId];
    Suit suit = gs.cardSuit[cardId];
    if (value < 1 || value > kCardValues) return line << value << " of " << suitWord(suit);
    int number = suitNumber(suit);
    const CardName& name = kCardNames[static_cast<std::size_t>(
        (value - 1) * (kSuitCount + 1) + (number >= 1 && number <= kSuitCount ? number : 0))];
    return line.putPadded(name.text, name.size);
}

// "1 card", "7 cards".
Line& cards(Line& line, int n) {
    line << n << " card";
    if (n != 1) line << "s";
    return line;
}

Line& handList(Line& line, int handCount) {
    for (int i = 1; i <= handCount; ++i) {
        if (i > 1) line << ", ";
        card(line, gs.playerHand[i]);
    }
    return line;
}

// "9 of spades, card 3 of 7": the card first, which is what the player
// listens for, and its place after; false, and nothing added, when the
// cursor is on no card.
bool cursorLine(Line& line) {
    int position = handPositionUnderCursor(gs.cursorX, gs.cursorY);
    if (position < 1 || position > gs.playerCount) return false;
    card(line, gs.playerHand[position]);
    line << ", card " << position << " of " << gs.playerCount;
    return true;
}

// "The computer draws 2 and lays 9 of spades", with the draws counted in
// the turn, which are then told.
Line& computerTurnLine(Line& line, int& draws) {
    line << "The computer ";
    if (draws > 0) line << "draws " << draws << " and ";
    draws = 0;
    return card(line << "lays ", gs.topCard);
}

// The status panel's words, said as what they mean.
const char* statusMeaning(Status status) {
    switch (status) {
        case Status::YourPlay:
            return "Your play.";
        case Status::ComputerTurn:
            return "The computer's turn.";
        case Status::ComputerDraw:
            return "The computer draws.";
        case Status::PileExhausted:
            return "The pile is exhausted.";
        case Status::ChangeSuit:
            return "Choose a suit with left and right, then Enter.";
        case Status::SuitChange:
            return "The computer has named the suit.";
    }
    return "";
}

const char* tuneMeaning(Tune tune) {
    switch (tune) {
        case Tune::RefusedCard:
            return "refused card";
        case Tune::YouGoOut:
            return "you go out";
        case Tune::ComputerGoesOut:
            return "the computer goes out";
        case Tune::YouWin:
            return "you win";
        case Tune::ComputerWins:
            return "the computer wins";
        case Tune::Draw:
            return "a draw";
    }
    return "";
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// Printed forms that a voice reads badly, said as a person would: a range
// "1 - 11" as "1 to 11", a key's "[ENTER]" as "Enter".
void makeSpoken(std::string& text) {
    for (std::size_t at = text.find(" - "); at != std::string::npos; at = text.find(" - ", at)) {
        if (at > 0 && at + 3 < text.size() && isDigit(text[at - 1]) && isDigit(text[at + 3])) {
            text.replace(at, 3, " to ");
        }
        ++at;
    }
    for (std::size_t at = text.find("[ENTER]"); at != std::string::npos;
         at = text.find("[ENTER]", at)) {
        text.replace(at, 7, "Enter");
    }
}

// A paragraph split after each sentence that another one follows.
void addSentences(std::vector<std::string>& lines, const std::string& paragraph) {
    std::size_t start = 0;
    for (std::size_t at = 0; at + 2 < paragraph.size(); ++at) {
        char end = paragraph[at];
        if ((end == '.' || end == '!' || end == '?') && paragraph[at + 1] == ' ' &&
            isUpper(paragraph[at + 2])) {
            lines.push_back(paragraph.substr(start, at + 1 - start));
            start = at + 2;
        }
    }
    lines.push_back(paragraph.substr(start));
}

// Appends the line's readable text (see readableText) to out, built in
// place: at most one blank before each character kept.
void appendReadable(std::string& out, std::string_view screenLine) {
    const std::size_t start = out.size();
    out.resize(start + 2 * screenLine.size());
    char* const first = out.data() + start;
    char* at = first;
    bool blank = true;
    for (char c : screenLine) {
        auto byte = static_cast<unsigned char>(c);
        bool printable = byte > ' ' && byte < 0x7F;
        if (!printable) {
            blank = true;
            continue;
        }
        if (blank && at != first && byte != ':') *at++ = ' ';
        blank = false;
        *at++ = c;
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}

}  // namespace

std::string suitName(Suit suit) {
    return std::string(suitWord(suit));
}

std::string cardName(int cardId) {
    Line line;
    return card(line, cardId).take();
}

std::string readableText(std::string_view screenLine) {
    std::string text;
    appendReadable(text, screenLine);
    return text;
}

Narrator::Narrator(Machine& machine) : machine_(&machine) {
    for (PrintedRow& printed : printed_) printed.cells.fill(' ');
    screenCleared();
}

// Only the pages of prose are kept as printed; every other screen tells its
// text by textShown and messageShown. The game prints the same words again
// and again; only a change makes a row's text stale.
void Narrator::textPrinted(int row, int column, std::string_view text) {
    if (!prose_) return;
    lastPrintedRow_ = row;
    const std::uint32_t bit = rowBit(row);
    if ((toldRows_ & bit) != 0) {
        toldRows_ &= ~bit;
        staleRows_ |= bit;
    }
    PrintedRow& printed = printed_[static_cast<std::size_t>(row - 1)];
    char* at = &printed.cells[static_cast<std::size_t>(column - 1)];
    if (std::equal(text.begin(), text.end(), at)) return;
    text.copy(at, text.size());
    staleRows_ |= bit;
}

void Narrator::screenCleared() {
    if (prose_) {
        for (PrintedRow& printed : printed_) printed.cells.fill(' ');
    }
    for (int row = 1; row <= Screen::kRows; ++row) {
        if ((readableRows_ & rowBit(row)) != 0) {
            printed_[static_cast<std::size_t>(row - 1)].readable.clear();
        }
    }
    readableRows_ = 0;
    staleRows_ = 0;
    toldRows_ = 0;
    status_.reset();
    prose_ = false;
    machine_->screen().wantPrintedText(false);
    message_.clear();
    messageText_.clear();
    messageUnsaid_ = true;
}

// Off the pages of prose every cell is blank already.
void Narrator::cellsFilled(int top, int left, int bottom, int right) {
    if (prose_) {
        for (int row = top; row <= bottom; ++row) {
            PrintedRow& printed = printed_[static_cast<std::size_t>(row - 1)];
            std::fill(printed.cells.begin() + left - 1, printed.cells.begin() + right, ' ');
        }
    }
    const std::uint32_t rows = (rowBit(bottom) << 1) - rowBit(top);
    staleRows_ |= rows;
    toldRows_ &= ~rows;
    // A box over the message row blanks the message, though the game draws
    // none there.
    if (bottom == Screen::kRows) {
        message_.clear();
        messageText_.clear();
        messageUnsaid_ = true;
    }
}

// The pieces of a row are read as the row printed in one would be.
void Narrator::textShown(int row, std::string_view text) {
    lastPrintedRow_ = row;
    toldRows_ &= ~rowBit(row);
    PrintedRow& printed = printed_[static_cast<std::size_t>(row - 1)];
    const std::size_t before = printed.readable.size();
    if (before > 0) printed.readable += ' ';
    const std::size_t start = printed.readable.size();
    appendReadable(printed.readable, text);
    if (printed.readable.size() == start) printed.readable.resize(before);
    if (!printed.readable.empty()) readableRows_ |= rowBit(row);
}

void Narrator::proseBegins() {
    prose_ = true;
    machine_->screen().wantPrintedText(true);
}

// Off the pages of prose the cells stay blank: nothing is printed in them.
void Narrator::forgetRow(int row) {
    PrintedRow& printed = printed_[static_cast<std::size_t>(row - 1)];
    if (prose_) printed.cells.fill(' ');
    const std::uint32_t bit = rowBit(row);
    if ((readableRows_ & bit) != 0) printed.readable.clear();
    readableRows_ &= ~bit;
    staleRows_ &= ~bit;
    toldRows_ &= ~bit;
}

void Narrator::tellRow(std::string line) {
    forgetRow(lastPrintedRow_);
    std::string& told = printed_[static_cast<std::size_t>(lastPrintedRow_ - 1)].told;
    told = std::move(line);
    if (!told.empty()) toldRows_ |= rowBit(lastPrintedRow_);
}

bool Narrator::isTold(int row) const {
    return (toldRows_ & rowBit(row)) != 0;
}

const std::string& Narrator::printedRow(int row) const {
    const PrintedRow& printed = printed_[static_cast<std::size_t>(row - 1)];
    const std::uint32_t bit = rowBit(row);
    if ((toldRows_ & bit) != 0) return printed.told;
    if ((staleRows_ & bit) != 0) {
        // Off the pages of prose the cells are blank.
        printed.readable.clear();
        if (prose_) {
            appendReadable(printed.readable,
                           std::string_view(printed.cells.data(), printed.cells.size()));
        }
        staleRows_ &= ~bit;
        readableRows_ = printed.readable.empty() ? readableRows_ & ~bit : readableRows_ | bit;
    }
    return printed.readable;
}

// The lines go to the first strings of lines from used on, which keep
// their memory from one table to the next; used ends after the last.
void Narrator::describeTable(std::vector<std::string>& lines, std::size_t& used) const {
    auto slot = [&]() -> std::string& {
        if (used == lines.size()) lines.emplace_back();
        return lines[used++];
    };
    (card(Line(slot()) << "Top card ", gs.topCard) << ".").text();
    // The top card names its own suit; the suit to match is said only when
    // an eight has named another.
    const bool ownSuit =
        gs.topCard >= 1 && gs.topCard <= kDeckSize && gs.cardSuit[gs.topCard] == gs.suitToMatch;
    if (!ownSuit) (Line(slot()) << "Suit to match: " << suitWord(gs.suitToMatch) << ".").text();
    if (gs.playerCount > 0) {
        (handList(Line(slot()) << "Your hand: ", gs.playerCount) << ".").text();
    } else {
        slot().assign("Your hand is empty.");
    }
    (cards(Line(slot()) << "The computer holds ", gs.computerCount) << ".").text();
    const std::string& message = spokenMessageRow();
    if (!message.empty()) slot() = message;
    if (status_) slot().assign(statusMeaning(*status_));
    if (status_ == Status::YourPlay) {
        Line cursor(slot());
        if (cursorLine(cursor << "Cursor on ")) {
            (cursor << ".").text();
        } else {
            --used;
        }
    }
}

// A tally screen: why the round ended, when it says so, then the hand's
// points, then its cards (the tally shows either hand through the player's
// hand, whose pictures are not text), then the prompt.
std::vector<std::string> Narrator::describeTalliedHand() const {
    std::vector<std::string> lines = describeText(1, Screen::kRows - 1, false);
    for (int row = 1; row < Screen::kRows; ++row) {
        if (isTold(row)) lines.push_back(printedRow(row));
    }
    Line cards;
    lines.push_back(gs.playerCount > 0
                        ? (handList(cards << "Cards: ", gs.playerCount) << ".").take()
                        : "No cards.");
    if (!message_.empty()) lines.push_back(message_);
    return lines;
}

// Text as it is read: the rows of a paragraph (rows with text, one after
// another) joined and said a sentence a line; a row told by an event (a line
// of the key list) stands alone, or is left for the caller to place.
std::vector<std::string> Narrator::describeText(int firstRow, int lastRow, bool withTold) const {
    std::vector<std::string> lines;
    std::string paragraph;
    auto endParagraph = [&] {
        if (paragraph.empty()) return;
        makeSpoken(paragraph);
        addSentences(lines, paragraph);
        paragraph.clear();
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::string& text = printedRow(row);
        if (isTold(row)) {
            endParagraph();
            if (withTold) lines.push_back(text);
        } else if (text.empty()) {
            endParagraph();
        } else {
            if (!paragraph.empty()) paragraph += ' ';
            paragraph += text;
        }
    }
    endParagraph();
    return lines;
}

// Any other screen is read line by line from the top, but the row named
// first, which holds what matters most there.
std::vector<std::string> Narrator::describeLines(int firstRow) const {
    std::vector<std::string> lines;
    if (firstRow > 0) {
        const std::string& text = printedRow(firstRow);
        if (!text.empty()) lines.push_back(text);
    }
    for (int row = 1; row <= Screen::kRows; ++row) {
        if (row == firstRow) continue;
        const std::string& text = row == Screen::kRows ? spokenMessageRow() : printedRow(row);
        if (!text.empty()) lines.push_back(text);
    }
    return lines;
}

std::vector<std::string> Narrator::describeScreen() const {
    if (result_) return describeLines(resultRow_);
    switch (shown_) {
        case Prompt::None:
            return {};
        case Prompt::Turn: {
            std::vector<std::string> lines;
            std::size_t used = 0;
            describeTable(lines, used);
            lines.resize(used);
            return lines;
        }
        case Prompt::Continue:
            return describeTalliedHand();
        case Prompt::Rules:
        case Prompt::Help:
            return describeText(1, Screen::kRows, true);
        default:
            return describeLines(0);
    }
}

// A line built in said_ becomes the last line said without a copy; said_
// then holds what is left of the line before, and is built afresh.
void Narrator::say(const std::string& line, bool aboutCursor) {
    if (line.empty()) return;
    if (&line == &said_) {
        lastSaid_.swap(said_);
    } else {
        lastSaid_ = line;
    }
    machine_->narrate(lastSaid_, aboutCursor);
}

std::vector<std::string> Narrator::answer(Question question) const {
    switch (question) {
        case Question::LastLine:
            return {lastSaid_.empty() ? "Nothing has been said yet." : lastSaid_};
        case Question::TopCard: {
            if (gs.topCard < 1 || gs.topCard > kDeckSize) return {"No card on the table yet."};
            Line line;
            card(line << "Top card ", gs.topCard)
                << ". Suit to match: " << suitWord(gs.suitToMatch) << ".";
            return {line.take()};
        }
        case Question::ComputerMove:
            return {computerMove_.empty() ? "The computer has not moved in this round."
                                          : computerMove_};
        case Question::Score:
            return {(Line() << "Your total: " << gs.playerTotal
                            << ". The computer's total: " << gs.computerTotal << ".")
                        .take()};
    }
    return {};
}

void Narrator::sayText(std::string_view text) {
    said_.assign(text);
    say(said_);
}

// The table is told from the game state and its messages: nothing it prints
// is kept.
void Narrator::tellScreen(Prompt prompt, bool result) {
    shown_ = prompt;
    result_ = result;
    if (prompt == Prompt::Turn) {
        for (int row = 1; row <= Screen::kRows; ++row) forgetRow(row);
    }
    messageUnsaid_ = false;
    // The table is said in one line, its parts a sentence each, so that no
    // gap stands between them.
    if (prompt == Prompt::Turn && !result) {
        std::size_t used = 0;
        describeTable(tableLines_, used);
        tableLines_.resize(used);
        said_ = spokenAsOne(tableLines_);
        say(said_);
        return;
    }
    for (const std::string& line : describeScreen()) say(line);
}

void Narrator::screenShown(Prompt prompt) {
    tellScreen(prompt, false);
}

// The result was the text printed last.
void Narrator::resultShown() {
    resultRow_ = lastPrintedRow_;
    tellScreen(Prompt::Continue, true);
}

void Narrator::handTallied(Side side, int points) {
    tellRow((Line() << (side == Side::Player ? "Your hand: " : "The computer's hand: ") << points
                    << (points == 1 ? " point" : " points"))
                .take());
}

void Narrator::totalShown(Side side, int total) {
    tellRow(
        (Line() << (side == Side::Player ? "Your total: " : "Computer total: ") << total).take());
}

// "D: Draw From Deck or Pass".
void Narrator::keyListed(const KeyMeaning& key) {
    Line line;
    line << key.key << ": ";
    std::string_view meaning = key.meaning;
    for (std::size_t slash = meaning.find('/'); slash != std::string_view::npos;
         slash = meaning.find('/')) {
        line << meaning.substr(0, slash) << " or ";
        meaning.remove_prefix(slash + 1);
    }
    tellRow((line << meaning).take());
}

void Narrator::statusShown(Status status) {
    status_ = status;
}

// Every message is printed from the row's start (a prompt after blanks), so
// the last one is what the row reads. A message printed again unchanged is
// not said again.
void Narrator::messageShown(std::string_view text) {
    if (text != messageText_) {
        messageText_.assign(text);
        said_.clear();
        appendReadable(said_, text);
        if (said_ != message_) {
            message_.swap(said_);
            messageUnsaid_ = true;
        }
    }
    if (!messageUnsaid_) return;
    messageUnsaid_ = false;
    // The refusal's message says less than its reason, which follows.
    if (refusing_) return;
    say(message_);
}

void Narrator::ask(std::string question) {
    question_ = std::move(question);
    messageUnsaid_ = false;
    say(question_);
}

const std::string& Narrator::spokenMessageRow() const {
    return question_.empty() ? message_ : question_;
}

// With the sound off no tones sound, so there is nothing to caption. A
// refused card's tone is only captioned: its reason, said next, is the news.
void Narrator::tuneStarts(Tune tune) {
    refusing_ = tune == Tune::RefusedCard;
    if (!gs.soundOn) return;
    Line line(said_);
    line << "Sound: " << tuneMeaning(tune);
    if (refusing_) {
        machine_->caption(line.text());
        return;
    }
    say(line.text());
    machine_->caption(lastSaid_);
}

void Narrator::roundStarts() {
    computerMove_.clear();
    sayText("Mixing the deck.");
}

// The first turn of a round comes with the new table; later turns only say
// whose turn it is, the table having been told as it changed, and in the
// same line the card the cursor stands on, back on the first card.
void Narrator::playerTurnBegins() {
    if (shown_ != Prompt::Turn) {
        screenShown(Prompt::Turn);
        return;
    }
    Line line(said_);
    line << "Your play";
    if (cursorLine(line << ": ")) {
        say((line << ".").text());
    } else {
        sayText("Your play.");
    }
}

void Narrator::cursorMoved() {
    Line line(said_);
    if (cursorLine(line)) say(line.text(), true);
}

// The cards left are not said: the next prompt says them ("card 1 of 6").
void Narrator::playerLaid() {
    Line line(said_);
    card(line << "You lay ", gs.topCard) << ".";
    say(line.text());
}

// What the refused card had to match: the top card's value, or the suit to
// match, which after an eight is the suit named, not the eight's own.
void Narrator::cardRefused() {
    refusing_ = false;
    Line line(said_);
    card(line, gs.playerHand[gs.handPos]) << " matches neither " << gs.cardValue[gs.topCard]
                                          << " nor " << suitWord(gs.suitToMatch) << ".";
    say(line.text());
}

void Narrator::suitChoiceBegins() {
    say((Line(said_) << "Choose a suit with left and right, then Enter. Suit to match: "
                     << suitWord(gs.suitToMatch) << ".")
            .text());
}

void Narrator::suitStepped() {
    say((Line(said_) << "Suit to match: " << suitWord(gs.suitToMatch)).text(), true);
}

void Narrator::suitChosen() {
    say((Line(said_) << "You choose " << suitWord(gs.suitToMatch) << ".").text());
}

void Narrator::playerDrew() {
    Line line(said_);
    card(line << "You draw ", gs.playerHand[gs.playerCount]) << ". You hold ";
    say((cards(line, gs.playerCount) << ".").text());
}

// In the computer's turn the draws come with the pass, in one line.
void Narrator::pileExhausted() {
    if (computerDraws_ > 0) {
        Line line(said_);
        line << "The computer draws " << computerDraws_ << "; the pile is exhausted.";
        computerDraws_ = 0;
        say(line.text());
        computerMove_ = lastSaid_;
        return;
    }
    sayText("The pile is exhausted.");
}

// The computer's whole turn is one line, said as soon as it has chosen its
// card, while the pause before the card is shown runs: "The computer draws 6
// and lays 3 of spades; it holds 9." The player's prompt follows on its own
// when the turn begins.
void Narrator::computerTurnBegins() {
    computerDraws_ = 0;
}

// The card is still counted in the computer's hand.
void Narrator::computerChose(Suit named) {
    const int holds = gs.computerCount - 1;
    Line line(said_);
    computerTurnLine(line, computerDraws_);
    if (holds > 0 && gs.cardValue[gs.topCard] == kWildValue)
        line << " and names " << suitWord(named);
    if (holds > 0) line << "; it holds " << holds;
    say((line << ".").text());
    computerMove_ = lastSaid_;
}

void Narrator::computerDrew() {
    ++computerDraws_;
}

void Narrator::delayAsked() {
    ask((Line() << "Pause length, 1 to 9: now " << gs.delaySetting / kDelayUnit << ".").take());
}

void Narrator::delayAnswered() {
    question_.clear();
    say((Line(said_) << "Pause length " << gs.delaySetting / kDelayUnit << ".").text());
}

void Narrator::quitAsked() {
    ask("Do you really want to quit? Y or N.");
}

void Narrator::quitAnswered() {
    question_.clear();
    sayText(gs.lastKey == "Q" ? "Quit: yes." : "Quit: no.");
}

// A new machine starts with a clear screen, so the narrator starts afresh.
void installNarration(Machine& machine) {
    static Narrator narrator(machine);
    narrator = Narrator(machine);
    installGameEvents(&narrator);
    machine.screen().setPrintListener(&narrator);
    machine.setDescriber([] { return narrator.describeScreen(); });
    machine.setAnswerer([](Question question) { return narrator.answer(question); });
}

}  // namespace skel
