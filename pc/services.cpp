#include "pc/services.h"

#include "pc/machine.h"
#include "pc/memory_image.h"

namespace skel {
namespace {

Screen& screen() {
    return machine().screen();
}

}  // namespace

void setTextMode() {
    screen().setTextMode();
}
void setGraphicsMode() {
    screen().setGraphicsMode();
}
void clearScreen() {
    screen().clearScreen();
}
void locate(int row, int column) {
    screen().locate(row, column);
}
void printText(std::string_view text, bool endLine) {
    screen().printText(text, endLine);
}
void printNumber(long value, bool endLine) {
    screen().printNumber(value, endLine);
}
void tabTo(int column) {
    screen().tabTo(column);
}
int cursorRow() {
    return screen().cursorRow();
}
void setTextColour(int colour) {
    screen().setTextColour(colour);
}

void drawLine(int x1, int y1, int x2, int y2, int colour) {
    screen().drawLine(x1, y1, x2, y2, colour);
}
void drawBox(int x1, int y1, int x2, int y2, int colour) {
    screen().drawBox(x1, y1, x2, y2, colour);
}
void fillBox(int x1, int y1, int x2, int y2, int colour) {
    screen().fillBox(x1, y1, x2, y2, colour);
}
void drawCircle(int cx, int cy, int radius, int colour) {
    screen().drawCircle(cx, cy, radius, colour);
}
void paintRegion(int x, int y, int fillColour, int borderColour) {
    screen().paintRegion(x, y, fillColour, borderColour);
}
void setPixel(int x, int y, int colour) {
    screen().setPixel(x, y, colour);
}
void getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
    screen().getImage(x1, y1, x2, y2, buffer);
}
void putImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode) {
    screen().putImage(x, y, buffer, mode);
}
bool copyBlockOut(int x, int y, int width, int height, std::span<std::uint8_t> block) {
    return screen().copyBlockOut(x, y, width, height, block);
}
bool copyBlockIn(int x, int y, int width, int height, std::span<const std::uint8_t> block) {
    return screen().copyBlockIn(x, y, width, height, block);
}

std::string pollKey() {
    return machine().pollKey();
}
std::string waitKey(Prompt prompt) {
    return machine().waitKey(prompt);
}

void discardPendingKeys() {
    while (!pollKey().empty()) {
    }
}

void playTone(int frequencyHz, int durationTicks) {
    machine().playTone(frequencyHz, durationTicks);
}
std::string timeOfDay() {
    return machine().timeOfDay();
}
void seedRandom(std::uint64_t seed) {
    machine().seedRandom(seed);
}
double randomUnit() {
    return machine().randomUnit();
}

void pauseSteps(long steps) {
    if (steps > 0) machine().pauseMs(static_cast<double>(steps) * kPauseStepMs);
}

void loadMemoryImage(const std::string& fileName, std::span<std::uint8_t> destination) {
    std::string path =
        machine().dataDir().empty() ? fileName : machine().dataDir() + "/" + fileName;
    std::string error = readMemoryImage(path, destination);
    if (!error.empty()) {
        machine().endRun(RunEnded{.reason = EndReason::Fault, .faultFile = path, .fault = error});
    }
}

void runProgram(const std::string& name) {
    machine().endRun(RunEnded{.reason = EndReason::HandOver, .program = name});
}

}  // namespace skel
