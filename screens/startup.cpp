/*
 * Prepares the game state once and then runs the main menu for the rest of the program. startUp
 * fills in image headers, glyph data, keys, sound, delay and the random seed, and has to run
 * before mainMenu, whose choices lead into the game. The menu is rebuilt from scratch on each
 * pass, in text mode, because the screens it leads to may leave the display in graphics mode.
 */
#include "screens/startup.h"

#include <string>
#include <string_view>

#include "engine/game_events.h"
#include "engine/game_flow.h"
#include "engine/pause.h"
#include "pc/colours.h"
#include "pc/keys.h"
#include "pc/services.h"
#include "screens/dialogs.h"
#include "screens/rules_help.h"
#include "state/game_state.h"

namespace skel {
namespace {

// Writes width and height as two 16-bit numbers, low byte first, so 16 and 8 become the bytes 16,
// 0, 8, 0. The image must have room for at least these four bytes.
void setImageHeader(std::span<std::uint8_t> image, int widthBits, int heightRows) {
    image[0] = static_cast<std::uint8_t>(widthBits & 0xFF);
    image[1] = static_cast<std::uint8_t>(widthBits >> 8);
    image[2] = static_cast<std::uint8_t>(heightRows & 0xFF);
    image[3] = static_cast<std::uint8_t>(heightRows >> 8);
}

// The cursor is a magenta disc with a white rim, captured once and put with
// exclusive-or so that the same call draws and removes it.
void makeCursorImage() {
    setGraphicsMode();
    drawCircle(90, 75, 3, graphics_colour::kWhite);
    paintRegion(90, 75, graphics_colour::kMagenta, graphics_colour::kWhite);
    // The square from 87,72 to 93,78 is 7 by 7 pixels, just enough for a circle of radius 3 around
    // 90,75. It has to be captured before the screen is cleared.
    getImage(87, 72, 93, 78, gs.cursorImage);
    clearScreen();
}

int twoDigits(const std::string& text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Seconds, hours and minutes, read in that order, combined so that every
// second of the day gives its own seed.
void seedFromTimeOfDay() {
    int seconds = twoDigits(timeOfDay(), 6);
    int hours = twoDigits(timeOfDay(), 0);
    int minutes = twoDigits(timeOfDay(), 3);
    // At 13:45:20 this gives (20 * 24 + 13) * 60 + 45 = 29625. The results run from 0 to 86399
    // without a repeat.
    int seed = seconds * 24 + hours;
    seed = seed * 60 + minutes;
    seedRandom(static_cast<std::uint64_t>(seed));
}

void drawMenuBorder() {
    auto put = [](int row, int column, char code) {
        locate(row, column);
        printText(std::string(1, code), false);
    };
    constexpr int top = kMenuBorderTop;
    constexpr int left = kMenuBorderLeft;
    constexpr int bottom = kMenuBorderBottom;
    constexpr int right = kMenuBorderRight;
    // Goes clockwise from the top left corner. The side loops stop one short of the corners, so no
    // corner is overwritten by a straight piece.
    put(top, left, '\xC9');
    for (int column = left + 1; column <= right - 1; ++column) put(top, column, '\xCD');
    put(top, right, '\xBB');
    for (int row = top + 1; row <= bottom - 1; ++row) put(row, right, '\xBA');
    put(bottom, right, '\xBC');
    for (int column = right - 1; column >= left + 1; --column) put(bottom, column, '\xCD');
    put(bottom, left, '\xC8');
    for (int row = bottom - 1; row >= top + 1; --row) put(row, left, '\xBA');
}

void printMenuText(int row, int column, int colour, std::string_view text, bool endLine) {
    setTextColour(colour);
    // Row 0 means to go on where the cursor stands, which is how the text after the third choice
    // joins its line in another colour.
    if (row > 0) locate(row, column);
    // The row is reported before printing, since ending the line moves the cursor off it.
    gameEvents().textShown(cursorRow(), text);
    printText(text, endLine);
}

// Choices count from 1, so only 1 to 3 stay within the table.
void printMenuChoice(int choice, bool endLine) {
    const TextPlace& place = kMenuChoices[static_cast<std::size_t>(choice - 1)];
    printMenuText(place.row, place.column, text_colour::kWhite, place.text, endLine);
}

}  // namespace

void startUp() {
    setImageHeader(gs.valueImageTop, 16, 8);
    setImageHeader(gs.valueImageBottom, 16, 8);
    setImageHeader(gs.pipImageUpright, 14, 7);
    setImageHeader(gs.pipImageInverted, 14, 7);
    loadMemoryImage("pirnel.DAT", gs.glyphData);
    gs.keyLeftArrow = keys::kLeft;
    gs.keyRightArrow = keys::kRight;
    gs.keyLeftDigit = "4";
    gs.keyRightDigit = "6";
    gs.soundOn = true;
    makeCursorImage();
    gs.delaySetting = 4 * kDelayUnit;
    seedFromTimeOfDay();
}

void mainMenu() {
    for (;;) {
        setTextMode();
        drawMenuBorder();
        printMenuText(7, 14, text_colour::kLightGreen, "SKELVANDRIUM", true);
        printMenuText(8, 10, text_colour::kLightRed, "By Quorridanthevelyn", true);
        printMenuChoice(1, true);
        printMenuChoice(2, true);
        printMenuChoice(3, false);
        printMenuText(0, 0, text_colour::kLightCyan, "Vendraquillon", true);
        printMenuText(15, 13, text_colour::kLightMagenta, "Your Choice? ", false);
        setTextColour(text_colour::kYellow);
        // Keys typed before the menu is complete are dropped, so that none of them picks a choice
        // unseen.
        discardPendingKeys();
        gameEvents().screenShown(Prompt::Menu);
        do {
            gs.lastKey = waitKey(Prompt::Menu);
            // Any key that is not a digit counts as 0, so the one range check turns away letters
            // and arrows as well as 0 and 4 to 9.
            gs.menuChoice = numericValue(gs.lastKey);
        } while (gs.menuChoice < 1 || gs.menuChoice > 3);
        printText(gs.lastKey, true);
        setTextColour(text_colour::kWhite);
        if (gs.menuChoice == 2) {
            playGame();
        } else if (gs.menuChoice == 1) {
            showRules();
        } else {
            runProgram("tornvale");
        }
    }
}

}  // namespace skel
