#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_events.h"
#include "pc/backend.h"
#include "pc/prompt.h"
#include "pc/screen.h"
#include "state/suit.h"

namespace skel {

class Machine;

// The spoken description of the game: short lines made from the game's
// events (the texts of the menu, the tally and the messages among them), its
// state and the pages of prose it prints, read as printed, handed to the
// machine (which keeps them for the trace and passes them to the backend), and
// a description of the screen now shown that the player can ask for again.
// It never reads the screen back and changes nothing of the game.
class Narrator final : public GameEvents, public PrintListener {
  public:
    explicit Narrator(Machine& machine);

    std::vector<std::string> describeScreen() const;
    // The answer to one of the player's short questions.
    std::vector<std::string> answer(Question question) const;

    void textPrinted(int row, int column, std::string_view text) override;
    void screenCleared() override;
    void cellsFilled(int top, int left, int bottom, int right) override;

    void screenShown(Prompt prompt) override;
    void resultShown() override;
    void handTallied(Side side, int points) override;
    void totalShown(Side side, int total) override;
    void keyListed(const KeyMeaning& key) override;
    void messageShown(std::string_view text) override;
    void textShown(int row, std::string_view text) override;
    void proseBegins() override;
    void statusShown(Status status) override;
    void tuneStarts(Tune tune) override;
    void roundStarts() override;
    void playerTurnBegins() override;
    void cursorMoved() override;
    void playerLaid() override;
    void cardRefused() override;
    void suitChoiceBegins() override;
    void suitStepped() override;
    void suitChosen() override;
    void playerDrew() override;
    void pileExhausted() override;
    void computerTurnBegins() override;
    void computerChose(Suit named) override;
    void computerDrew() override;
    void delayAsked() override;
    void delayAnswered() override;
    void quitAsked() override;
    void quitAnswered() override;

  private:
    void say(const std::string& line, bool aboutCursor = false);
    // Says a fixed text, through the buffer of the events' lines.
    void sayText(std::string_view text);
    // A question on row 25, said in words rather than as printed.
    void ask(std::string question);
    // Row 25 as it is said: the question standing there, else its text.
    const std::string& spokenMessageRow() const;
    // Takes the screen now shown as the one described, and says it.
    void tellScreen(Prompt prompt, bool result);
    // Drops what the row holds.
    void forgetRow(int row);
    // The row printed last is said as this line instead of as printed.
    void tellRow(std::string line);
    bool isTold(int row) const;
    // Row 1..25 of the printed text, as readableText makes it, or the line
    // told for it.
    const std::string& printedRow(int row) const;
    void describeTable(std::vector<std::string>& lines, std::size_t& used) const;
    std::vector<std::string> describeTalliedHand() const;
    std::vector<std::string> describeLines(int firstRow) const;
    std::vector<std::string> describeText(int firstRow, int lastRow, bool withTold) const;

    // A page of prose as printed, one character a cell (the screen's pictures
    // are not in it), with each row's readable text made again only when it is
    // read after a change; on other screens a row reads as the texts told for
    // it by textShown, kept readable; a row whose meaning an
    // event told (points, a key and what it does) keeps the line made from
    // the event instead, until something is printed on it again.
    // The rows' states are sets of rows, row r as bit r - 1: whose told line
    // stands, whose readable text is to be made again from the cells, and
    // whose readable text is not empty.
    struct PrintedRow {
        std::array<char, Screen::kColumns> cells{};
        mutable std::string readable;
        std::string told;
    };
    static constexpr std::uint32_t rowBit(int row) { return std::uint32_t{1} << (row - 1); }
    std::array<PrintedRow, Screen::kRows> printed_{};
    std::uint32_t toldRows_ = 0;
    mutable std::uint32_t staleRows_ = 0;
    mutable std::uint32_t readableRows_ = 0;
    int lastPrintedRow_ = 1;
    // The row of the game's result, said first.
    int resultRow_ = 1;
    // What the status panel shows, none since the screen was last cleared.
    std::optional<Status> status_;
    // The wait the screen described was shown for (None before any), and
    // whether it is the game's result, which waits as the tally's hands do.
    Prompt shown_ = Prompt::None;
    bool result_ = false;
    // Whether a page of prose is shown, whose printed text is kept.
    bool prose_ = false;
    // What the message row reads, as messageShown told it.
    std::string message_;
    // The text message_ was read from, as printed ("" once message_ is
    // cleared): the same text again reads the same.
    std::string messageText_;
    // Whether row 25 changed since it was last said or told, so that a text
    // is said once.
    bool messageUnsaid_ = false;
    // The question on row 25 in words, until it is answered.
    std::string question_;
    // The last line said, and the computer's last move in this round, for the
    // player's questions.
    std::string lastSaid_;
    std::string computerMove_;
    // Cards the computer has drawn in its turn, said with what ends it.
    int computerDraws_ = 0;
    // Between a refused card's tone and its reason.
    bool refusing_ = false;
    // The buffer the lines of the events are built in.
    std::string said_;
    // The lines of the table as it is told, kept from one table to the next.
    std::vector<std::string> tableLines_;
    // The machine the lines are said on.
    Machine* machine_;
};

// Card names as the card art draws them: "5 of diamonds".
std::string suitName(Suit suit);
std::string cardName(int cardId);

// A line of the screen text with everything that is not plain text (frame
// lines, box characters, pictures) dropped, blanks collapsed and trimmed.
std::string readableText(std::string_view screenLine);

// Makes the narrator the game's listener and the machine's describer.
void installNarration(Machine& machine);

}  // namespace skel
