/*
 * Runs a thread that blocks in poll on two descriptors, the stop signal's and the read end of a
 * private pipe, and ends at the first that wakes it. A readable signal descriptor makes it push
 * SDL_QUIT; the destructor's byte in the pipe makes it leave without one, so the join can return.
 */
#include "host/sdl/sdl_stop_wake.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "host/stop_signals.h"

namespace skel {

StopWake::StopWake() {
    int signalFd = stopSignalWakeFd();
    if (signalFd < 0 || pipe2(donePipe_, O_CLOEXEC) != 0) return;
    // Under a low limit the thread may not start: that is said, not thrown.
    try {
        startWatcher(signalFd);
    } catch (const std::system_error& failed) {
        error_ = std::string("cannot start the thread that watches for stop signals: ") +
                 failed.code().message();
        close(donePipe_[0]);
        close(donePipe_[1]);
    }
}

void StopWake::startWatcher(int signalFd) {
    watcher_ = std::thread([signalFd, doneFd = donePipe_[0]] {
        pollfd ready[2] = {{signalFd, POLLIN, 0}, {doneFd, POLLIN, 0}};
        while (poll(ready, 2, -1) < 0 && errno == EINTR) {
        }
        if ((ready[0].revents & POLLIN) == 0) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
}

StopWake::~StopWake() {
    // No thread means no pipe to close: either none was made, or the constructor's catch has
    // closed both ends.
    if (!watcher_.joinable()) return;
    char byte = 'x';
    [[maybe_unused]] ssize_t written = write(donePipe_[1], &byte, 1);
    watcher_.join();
    close(donePipe_[0]);
    close(donePipe_[1]);
}

}  // namespace skel
