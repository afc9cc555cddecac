/*
 * Shows the rules page by page and the in-game help screen, each drawn as text inside a double
 * frame and held until a key is pressed. showRules draws the frame and title once, and pageBreak
 * between pages wipes only the inside, so both stay up. The list of control keys is shared by the
 * last rules page and the help screen; it starts on the cursor's row, so the caller must place the
 * cursor first. After the help screen the table is redrawn from the game state.
 */
#include "screens/rules_help.h"

#include <array>
#include <initializer_list>
#include <string>

#include "display/hand.h"
#include "display/table.h"
#include "engine/game_events.h"
#include "engine/status_panel.h"
#include "pc/colours.h"
#include "pc/services.h"
#include "state/game_state.h"

namespace skel {
namespace {

// Prints the lines from the cursor's row down, each at column 2; an empty
// line prints nothing and leaves its row as it was.
void printLines(int firstRow, std::initializer_list<const char*> lines) {
    int row = firstRow;
    for (const char* line : lines) {
        // Each line is placed afresh, so the column holds at 2 even though ending a line moves the
        // cursor. A line may have at most 38 characters: that fills columns 2 to 39, and column 40
        // lies under the frame and outside the area pageBreak wipes.
        locate(row, 2);
        printText(line, true);
        ++row;
    }
}

void drawDoubleFrame(int innerRight) {
    drawBox(1, 1, 319, 199, graphics_colour::kMagenta);
    drawBox(4, 4, innerRight, 196, graphics_colour::kMagenta);
}

constexpr std::initializer_list<const char*> kPageOne = {
    "Skelvandrium is a card game",
    "consisting of two players (you",
    "and the computer) and a deck of",
    "44 cards made up of four suits",
    "(hearts, spades, diamonds, clubs)",
    "of 11 cards each (numbered 1 - 11).",
    "",
    "The game is played in a series of",
    "rounds in which each player tries to",
    "get rid of all his/her/its cards.",
    "The total value of the cards left",
    "over in a player's hand is combined",
    "with that player's total score for",
    "the game.",
    "",
    "The game ends when one player's score",
    "has reached 100 or more.  The player",
    "with the lower score at that time",
    "wins.",
};

constexpr std::initializer_list<const char*> kPageTwo = {
    "Players get rid of cards by playing",
    "them one at a time on the discard",
    "pile.",
    "",
    "To play a card, the card to be played",
    "must either match the card on top of",
    "the discard pile's value OR the",
    "current suit to match.  If you have",
    "no card which matches either the top",
    "card value or the current suit to",
    "match, you must repeatedly draw from",
    "the deck until you get one or, if",
    "there are no more cards in the deck,",
    "pass.",
    "",
    "The current suit to match is usually",
    "the suit of the card currently on top",
    "of the discard pile.  The suit,",
    "though, can be changed.",
};

constexpr std::initializer_list<const char*> kPageThree = {
    "Eights are wild cards and may be",
    "played at any time regardless of the",
    "top card value and the suit to match.",
    "",
    "When you play an eight, you have the",
    "option of changing the suit to match.",
    "Just flip through the various suits",
    "with the move keys and when you",
    "reach a desired suit, press [ENTER].",
    "",
    "Special Note:  At the end of a round,",
    "all cards count their face value",
    "toward your final score except eights.",
    "Any eights left over in a hand count",
    "as 25.",
};

// The keys' names start at the margin and a letter stands under the end of
// "right arrow", so that every "=" is in the same column.
constexpr std::array<KeyMeaning, 7> kKeys = {{
    {"left arrow", "Cursor Left/Change Suit"},
    {"right arrow", "Cursor Right/Change Suit"},
    {"D", "Draw From Deck/Pass"},
    {"S", "Sound On/Off"},
    {"P", "Set Time Delay"},
    {"H", "This Screen"},
    {"Q", "Quit"},
}};
constexpr std::size_t kEqualsAt = 12;

// Lays out one key as name, "=" at index 12 and meaning. A one-letter name gets 10 spaces before
// it, which puts it at index 10, under the last letter of the 11-character "right arrow". The
// resize pads shorter names to 12 and would cut a longer one. The longest line, for "right arrow",
// comes to 12 + 2 + 24 = 38 characters, just what fits between the margins.
std::string keyLine(const KeyMeaning& key) {
    std::string line(key.key.size() == 1 ? kEqualsAt - 2 : 0, ' ');
    line += key.key;
    line.resize(kEqualsAt, ' ');
    line += "= ";
    line += key.meaning;
    return line;
}

constexpr std::initializer_list<const char*> kAfterKeys = {
    "",
    "To play a card, move the cursor",
    "onto the desired card and hit",
    "[ENTER].",
    "",
    "To change suits after playing an",
    "eight, use the left and right arrow",
    "keys to page through the various",
    "suits and hit [ENTER] when the",
    "desired suit is showing.",
};

}  // namespace

void showRules() {
    setGraphicsMode();
    gameEvents().proseBegins();
    drawDoubleFrame(315);
    locate(1, 11);
    printText(" SKELVANDRIUM RULES ", true);
    printLines(3, kPageOne);
    pageBreak();
    printLines(3, kPageTwo);
    pageBreak();
    printLines(3, kPageThree);
    pageBreak();
    // The empty third entry takes up row 5 and ends its line there, so the cursor is on row 6 when
    // showKeyList reads it.
    printLines(3, {"The control keys used in this game", "are:", ""});
    showKeyList();
    pageBreak();
}

// A key typed ahead turns the page: waiting keys are not thrown away here.
void pageBreak() {
    locate(25, 9);
    printText(" Hit any key to continue ", false);
    // Raised once the page and prompt are printed, because a listener such as the narrator reads
    // the text on the screen at this moment.
    gameEvents().screenShown(Prompt::Rules);
    waitKey(Prompt::Rules);
    // The fill stops at pixel row 191, the bottom of text row 24, so the frame and the prompt on
    // row 25 remain for the next page.
    fillBox(7, 7, 313, 191, graphics_colour::kBackground);
    locate(3, 2);
}

void showKeyList() {
    int row = cursorRow();
    for (const KeyMeaning& key : kKeys) {
        locate(row++, 2);
        printText(keyLine(key), true);
        gameEvents().keyListed(key);
    }
    // The loop has stepped row past the last key, so the closing text follows directly: from row
    // 13 in the rules, where the seven keys start on row 6, and from row 10 on the help screen.
    printLines(row, kAfterKeys);
}

// Unlike showRules, this sets no graphics mode and relies on the table's being on already. What it
// puts back is the player's turn, whatever stood there before.
void showHelp() {
    clearScreen();
    gameEvents().proseBegins();
    discardPendingKeys();
    drawDoubleFrame(316);
    locate(1, 14);
    printText(" HELP SCREEN ", true);
    // Only the row matters here; showKeyList sets its own column for each line.
    locate(3, 0);
    showKeyList();
    locate(25, 6);
    printText(" Hit any key to return to game ", false);
    gameEvents().screenShown(Prompt::Help);
    waitKey(Prompt::Help);
    clearScreen();
    drawTableFrame();
    gs.handPos = 1;
    drawHand();
    drawTopCard();
    drawSuitBox();
    showStatus(Status::YourPlay);
    // Tells the listeners that the table is back; the narrator then describes it again and treats
    // the next turn as one on a known table.
    gameEvents().screenShown(Prompt::Turn);
}

}  // namespace skel
