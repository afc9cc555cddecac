#include "host/sdl/x_display.h"

#include <X11/Xlib.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "pc/message.h"

namespace skel {
namespace {

std::atomic<void (*)()> lostDisplayHook{nullptr};
pthread_t windowThread{};

// Long enough for the window's thread to meet the loss at its next call into
// X, short enough to end well within a second of it.
constexpr std::chrono::milliseconds kWindowThreadGrace{400};

[[noreturn]] void sayLostAndEnd() {
    printMessage("lost the display");
    _exit(1);
}

extern "C" int onLostDisplay(Display*) {
    if (!pthread_equal(pthread_self(), windowThread)) {
        // SDL wakes its event wait from other threads through a connection
        // of its own, which can be the first to find the server gone. Only
        // the window's thread may write the outputs, since it may be drawing
        // this very moment; it meets the loss on its own connection at once,
        // and this thread ends the run alone only if it does not.
        std::this_thread::sleep_for(kWindowThreadGrace);
        sayLostAndEnd();
    }
    void (*beforeExit)() = lostDisplayHook.exchange(nullptr);
    if (beforeExit != nullptr) beforeExit();
    sayLostAndEnd();
}

}  // namespace

void endRunOnLostDisplay(void (*beforeExit)()) {
    windowThread = pthread_self();
    lostDisplayHook = beforeExit;
    XSetIOErrorHandler(onLostDisplay);
}

void forgetLostDisplayHook() {
    lostDisplayHook = nullptr;
}

}  // namespace skel
