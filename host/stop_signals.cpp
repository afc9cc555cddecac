#include "host/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

namespace skel {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signo : kStopSignals) sigaddset(&set, signo);
    return set;
}

volatile std::sig_atomic_t firstSignal = 0;
int wakePipe[2] = {-1, -1};

// What the signals were when the program started, for the program it starts.
struct sigaction originalStop[std::size(kStopSignals)] = {};
struct sigaction originalPipe = {};
struct sigaction originalFileSize = {};

extern "C" void onStopSignal(int signo) {
    if (firstSignal != 0) {
        // The signal stays blocked until this returns, then kills the
        // process the ordinary way.
        std::signal(signo, SIG_DFL);
        std::raise(signo);
        return;
    }
    firstSignal = signo;
    int savedErrno = errno;
    char byte = 's';
    [[maybe_unused]] ssize_t written = write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void installStopSignals() {
    if (wakePipe[0] >= 0) return;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // One handler at a time, so two different signals at the same moment
    // still count as a first and a second.
    action.sa_mask = stopSignalSet();
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        sigaction(kStopSignals[i], nullptr, &originalStop[i]);
        // A signal ignored by whoever started the game (nohup, say) stays
        // ignored, as it does for every Unix program.
        if (originalStop[i].sa_handler == SIG_IGN) continue;
        sigaction(kStopSignals[i], &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &originalPipe);
    // A file-size limit (ulimit -f) is then a write that fails with EFBIG,
    // told and cut back like a full disk, instead of a death mid-record.
    sigaction(SIGXFSZ, &ignore, &originalFileSize);
}

int stopSignalNumber() {
    return firstSignal;
}

int stopSignalWakeFd() {
    return wakePipe[0];
}

void holdStopSignals() {
    sigset_t set = stopSignalSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void restoreSignalsForChild() {
    if (wakePipe[0] >= 0) {
        sigaction(SIGPIPE, &originalPipe, nullptr);
        sigaction(SIGXFSZ, &originalFileSize, nullptr);
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
            sigaction(kStopSignals[i], &originalStop[i], nullptr);
        }
    }
    sigset_t set = stopSignalSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace skel
