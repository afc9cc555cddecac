#include "host/run_end.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <linux/close_range.h>

#include <filesystem>
#include <system_error>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "host/output_file.h"
#include "host/png_image.h"
#include "host/stop_signals.h"
#include "pc/message.h"

namespace skel {
namespace {

struct RunEndState {
    RunOutputs outputs;
    bool finished = false;
    bool outputLost = false;
};

RunEndState& theRun() {
    static RunEndState state;
    return state;
}

bool writeScreenText(const std::string& path, const Screen& screen, std::string& error) {
    std::string text;
    for (const std::string& line : screen.asText()) text += line + "\n";
    return replaceOutput(path, text, error);
}

// The outputs, then the standard output: an exit status of 0 becomes 1 when
// any of them was lost.
int closeRun(Machine& machine, int exitCode) {
    if (!finishOutputs(machine) && exitCode == 0) exitCode = 1;
    std::string error;
    if (!finishOutput(stdout, error) && exitCode == 0) {
        outputFailed("-", error);
        exitCode = 1;
    }
    return exitCode;
}

// Something the player can see in the window for as long as a notice stands
// (kCaptionMs), or until they press, click or close: the window would
// otherwise vanish at once, its reason only on a terminal they may not see.
// A headless run has nobody to tell.
class AnyInput final : public KeySink {
  public:
    void keyTyped(const std::string&) override { came_ = true; }
    void pointerPressed(const PointerEvent&) override { came_ = true; }
    void padPressed(const PadEvent&) override { came_ = true; }
    void quitRequested() override { came_ = true; }
    bool came() const { return came_; }

  private:
    bool came_ = false;
};

void tellThePlayer(Machine& machine, const std::string& text) {
    Backend& backend = machine.backend();
    if (backend.isHeadless()) return;
    backend.notice(text);
    AnyInput input;
    double until = backend.nowMs() + kCaptionMs;
    for (double now = backend.nowMs(); !input.came() && now < until; now = backend.nowMs()) {
        backend.waitInput(input, until - now);
    }
}

// A window closed by a signal is an ordinary end; a headless run cut short
// says so in its exit code, so that a harness can tell it from a finished
// script.
int stoppedStatus(Machine& machine, int signo) {
    return machine.backend().isHeadless() ? 128 + signo : 0;
}

// Every descriptor but the standard three closes when the program is
// started, whoever opened it (a library's socket, say): the started program
// inherits nothing of this run. Marked rather than closed, so that the run
// can still end normally if no program starts.
// (A page has no descriptors of its own to pass on, nor any program to
// start: there, the start fails whatever is open.)
void closeOnHandOver() {
#ifndef __EMSCRIPTEN__
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end;
         !error && entry != end; entry.increment(error)) {
        int fd = std::atoi(entry->path().filename().c_str());
        if (fd > 2) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
#endif
}

// (The page's environment always has a PATH.)
std::vector<std::string> programFolders() {
    std::string path;
    if (const char* value = std::getenv("PATH")) {
        path = value;
    } else {
#ifndef __EMSCRIPTEN__
        path.resize(confstr(_CS_PATH, nullptr, 0));
        confstr(_CS_PATH, path.data(), path.size());
        path.resize(std::strlen(path.c_str()));
#endif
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

// The host program is looked up only in the absolute folders of PATH: an
// empty or relative entry would run whatever file of that name the current
// folder holds. As with the shell's own search, a file that cannot be run
// (not allowed, no program) does not end the search, but is the reason given
// if nothing else is found.
int startProgram(Machine& machine, const std::string& name) {
    if (!finishOutputs(machine)) return closeRun(machine, 1);
    if (!machine.backend().handOver(name)) return closeRun(machine, 0);
#ifdef __EMSCRIPTEN__
    // A page starts no program. Its own backend has told the page already;
    // a headless run there ends as a quit does, with a line saying why.
    printMessage(printable(name) + " cannot be started from a web page; quitting");
    return closeRun(machine, 0);
#else
    std::fflush(stdout);
    // A stop signal that came after the outputs were written still ends the
    // run instead of starting the program: the stop signals are held back
    // while the one already noted is looked for, then put back at their
    // default, so that one coming from then on ends the process at once.
    holdStopSignals();
    if (int signo = stopSignalNumber(); signo != 0) {
        return closeRun(machine, stoppedStatus(machine, signo));
    }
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
        printMessage(printable(name) + " is not on PATH; quitting");
        tellThePlayer(machine, "No " + printable(name) + " here to leave for: the game ends");
        return closeRun(machine, 0);
    }
    printMessage("cannot start " + printable(failure));
    return closeRun(machine, 1);
#endif
}

int endedStatus(Machine& machine, const RunEnded& ended) {
    switch (ended.reason) {
        case EndReason::Quit:
        case EndReason::ScriptUsedUp:
            return closeRun(machine, 0);
        case EndReason::StopSignal:
            return closeRun(machine, stoppedStatus(machine, ended.signalNumber));
        case EndReason::Fault:
            if (!ended.faultFile.empty() || !ended.fault.empty()) {
                printMessage(printable(ended.faultFile) + ": " + ended.fault);
            }
            return closeRun(machine, 1);
        case EndReason::HandOver:
            return startProgram(machine, ended.program);
    }
    return closeRun(machine, 1);
}

}  // namespace

void setRunOutputs(RunOutputs outputs) {
    theRun() = RunEndState{.outputs = std::move(outputs)};
}

bool finishOutputs(Machine& machine) {
    RunEndState& run = theRun();
    if (run.finished) return !run.outputLost;
    run.finished = true;
    if (machine.observer() != nullptr) machine.observer()->finishing();
    // A run that ended before the game first waited (a bad data file, say)
    // never started: the files the outputs would replace are left alone.
    if (!machine.started()) return !run.outputLost;
    const Screen& screen = machine.screen();
    std::string error;
    if (!run.outputs.screenTextFile.empty() &&
        !writeScreenText(run.outputs.screenTextFile, screen, error)) {
        outputFailed(run.outputs.screenTextFile, error);
    }
    if (!run.outputs.screenshotFile.empty() &&
        !writeIndexedPng(run.outputs.screenshotFile, Screen::kWidth, Screen::kHeight,
                         screen.pixels(), screen.palette(), error)) {
        outputFailed(run.outputs.screenshotFile, error);
    }
    return !run.outputLost;
}

void outputFailed(const std::string& path, const std::string& reason) {
    RunEndState& run = theRun();
    if (!run.outputLost) {
        printMessage("cannot write " + printable(outputName(path)) + ": " + reason);
    }
    run.outputLost = true;
}

int endOfRun(Machine& machine, const RunEnded& ended) {
    int status = endedStatus(machine, ended);
    RunEndState& run = theRun();
    run.finished = false;
    run.outputLost = false;
    return status;
}

}  // namespace skel
