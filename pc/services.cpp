#include "pc/services.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <linux/close_range.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/output_file.h"
#include "host/stop_signals.h"
#include "pc/machine.h"
#include "pc/memory_image.h"

namespace skel {
namespace {

Screen& screen() {
    return machine().screen();
}

[[noreturn]] void failFile(const std::string& path, const std::string& what) {
    printToStderr("skelvandrium: " + printable(path) + ": " + what + "\n");
    machine().endRun(1);
}

// Every descriptor but the standard three closes when the program is
// started, whoever opened it (a library's socket, say): the started program
// inherits nothing of this run. Marked rather than closed, so that the run
// can still end normally if no program starts.
void closeOnHandOver() {
#ifndef __EMSCRIPTEN__
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end;
         !error && entry != end; entry.increment(error)) {
        int fd = std::atoi(entry->path().filename().c_str());
        if (fd > 2) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

std::vector<std::string> programFolders() {
    std::string path;
    if (const char* value = std::getenv("PATH")) {
        path = value;
    } else {
        path.resize(confstr(_CS_PATH, nullptr, 0));
        confstr(_CS_PATH, path.data(), path.size());
        path.resize(std::strlen(path.c_str()));
    }
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find(':', start);
        std::string folder = path.substr(start, end == std::string::npos ? end : end - start);
        if (!folder.empty() && folder.front() == '/') folders.push_back(folder);
        if (end == std::string::npos) return folders;
        start = end + 1;
    }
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
    if (!error.empty()) failFile(path, error);
}

// The host program is looked up only in the absolute folders of PATH: an
// empty or relative entry would run whatever file of that name the current
// folder holds. As with the shell's own search, a file that cannot be run
// (not allowed, no program) does not end the search, but is the reason given
// if nothing else is found.
void runProgram(const std::string& name) {
    if (!machine().finishOutputs()) machine().endRun(1);
    if (!machine().backend().handOver(name)) machine().endRun(0);
    std::fflush(stdout);
    // A stop signal that came after the outputs were written still ends the
    // run instead of starting the program: the stop signals are held back
    // while the one already noted is looked for, then put back at their
    // default, so that one coming from then on ends the process at once.
    holdStopSignals();
    machine().endIfStopSignal();
    restoreSignalsForChild();
    char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
    std::string failure;
    closeOnHandOver();
    for (const std::string& folder : programFolders()) {
        std::string candidate = folder + "/" + name;
        execv(candidate.c_str(), argv);
        int error = errno;
        if (error == ENOENT || error == ENOTDIR) continue;
        if (failure.empty()) failure = candidate + ": " + std::strerror(error);
    }
    // Most machines have no host program at all; leaving for it is then the
    // same as quitting, so it ends as a quit does, with a line saying why.
    if (failure.empty()) {
        printToStderr("skelvandrium: " + printable(name) + " is not on PATH; quitting\n");
        machine().endRun(0);
    }
    printToStderr("skelvandrium: cannot start " + printable(failure) + "\n");
    machine().endRun(1);
}

}  // namespace skel
