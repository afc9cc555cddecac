#include "screens/startup.h"

#include <string>

#include "engine/game_events.h"
#include "engine/game_flow.h"
#include "engine/pause.h"
#include "pc/keys.h"
#include "pc/services.h"
#include "screens/dialogs.h"
#include "screens/rules_help.h"
#include "state/game_state.h"

namespace skel {
namespace {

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
    drawCircle(90, 75, 3, 3);
    paintRegion(90, 75, 2, 3);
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
    int seed = seconds * 24 + hours;
    seed = seed * 60 + minutes;
    seedRandom(static_cast<std::uint64_t>(seed));
}

void drawMenuBorder() {
    auto put = [](int row, int column, char code) {
        locate(row, column);
        printText(std::string(1, code), false);
    };
    put(5, 6, '\xC9');
    for (int column = 7; column <= 32; ++column) put(5, column, '\xCD');
    put(5, 33, '\xBB');
    for (int row = 6; row <= 16; ++row) put(row, 33, '\xBA');
    put(17, 33, '\xBC');
    for (int column = 32; column >= 7; --column) put(17, column, '\xCD');
    put(17, 6, '\xC8');
    for (int row = 16; row >= 6; --row) put(row, 6, '\xBA');
}

void printMenuText(int row, int column, int colour, const char* text, bool endLine) {
    setTextColour(colour);
    if (row > 0) locate(row, column);
    printText(text, endLine);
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
        printMenuText(7, 14, 10, "SKELVANDRIUM", true);
        printMenuText(8, 10, 12, "By Quorridanthevelyn", true);
        printMenuText(10, 8, 15, "1..Read the Rules", true);
        printMenuText(11, 8, 15, "2..Play the Game", true);
        printMenuText(12, 8, 15, "3..Exit to ", false);
        printMenuText(0, 0, 11, "Vendraquillon", true);
        printMenuText(15, 13, 13, "Your Choice? ", false);
        setTextColour(14);
        discardPendingKeys();
        gameEvents().screenShown(Prompt::Menu);
        do {
            gs.lastKey = waitKey(Prompt::Menu);
            gs.menuChoice = numericValue(gs.lastKey);
        } while (gs.menuChoice < 1 || gs.menuChoice > 3);
        printText(gs.lastKey, true);
        setTextColour(15);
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
