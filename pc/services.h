#pragma once

// The services of the emulated PC as the game calls them. Every operation
// works on the one machine of the run (machine.h).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/colours.h"
#include "pc/prompt.h"
#include "pc/screen.h"

namespace skel {

void setTextMode();
void setGraphicsMode();
void clearScreen();
// Rows 1..25, columns 1..40; 0 leaves that coordinate as it is.
void locate(int row, int column);
void printText(std::string_view text, bool endLine);
void printNumber(long value, bool endLine);
void tabTo(int column);
// The row the text cursor stands on, 1..25.
int cursorRow();
void setTextColour(int colour);

void drawLine(int x1, int y1, int x2, int y2, int colour = graphics_colour::kInk);
void drawBox(int x1, int y1, int x2, int y2, int colour = graphics_colour::kInk);
void fillBox(int x1, int y1, int x2, int y2, int colour = graphics_colour::kInk);
void drawCircle(int cx, int cy, int radius, int colour);
void paintRegion(int x, int y, int fillColour, int borderColour);
void setPixel(int x, int y, int colour);
void getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
void putImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode);
// Whole pixel bytes of a block wholly on the graphics screen (Screen's
// copyBlockOut and copyBlockIn): false, and nothing copied, otherwise.
bool copyBlockOut(int x, int y, int width, int height, std::span<std::uint8_t> block);
bool copyBlockIn(int x, int y, int width, int height, std::span<const std::uint8_t> block);

// The next key, or "" at once.
std::string pollKey();
// The next key; blocks (sleeping) until one comes. The game's loops that call
// pollKey until it returns a key use this too. The prompt says what the game
// waits for; the machine keeps it until the next wait.
std::string waitKey(Prompt prompt);
// Takes keys with pollKey until none is waiting and throws them away.
void discardPendingKeys();

// A tone's length is in ticks of the PC's clock, which ticks 18.2 times a
// second.
inline constexpr double kTicksPerSecond = 18.2;
void playTone(int frequencyHz, int durationTicks);
// "HH:MM:SS"
std::string timeOfDay();
void seedRandom(std::uint64_t seed);
double randomUnit();

// Lets the given number of counting steps pass; one step is kPauseStepMs.
inline constexpr double kPauseStepMs = 0.5;
void pauseSteps(long steps);

// Reads a memory-image file (0xFD, segment, offset, length, data) from the data
// folder into the destination. Any fault ends the program with one line.
void loadMemoryImage(const std::string& fileName, std::span<std::uint8_t> destination);

// Ends the run for the named program: the host writes every output file,
// then replaces this process with the program found on PATH. Where PATH holds
// no such program the run ends as a quit (exit 0) with one line; where one is
// found but cannot start, with one line and exit 1.
[[noreturn]] void runProgram(const std::string& name);

}  // namespace skel
