#include "host/sdl/x_display.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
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

std::atomic<bool> windowGone{false};

// A request that names a window or picture the server no longer has: the
// window was destroyed from outside (xdotool windowclose, a window manager
// that kills rather than asks). That is the player closing the window, so it
// is asked to close as the close button asks: the run ends as a quit does.
// Xlib's own handler would print the failed request and exit(1). The first
// such error asks; later ones (SDL's own teardown of the window, its wake-ups
// sent to the window from other threads) are the same news and say nothing.
// An error of any other kind is a fault of ours the run survives: one line.
extern "C" int onXError(Display* display, XErrorEvent* error) {
    bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (gone || windowGone.load()) {
        if (!windowGone.exchange(true)) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        return 0;
    }
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    printMessage(std::string("X error: ") + text + " (request " +
                 std::to_string(static_cast<int>(error->request_code)) + ")");
    return 0;
}

}  // namespace

void endRunOnLostDisplay(void (*beforeExit)()) {
    windowThread = pthread_self();
    lostDisplayHook = beforeExit;
    XSetIOErrorHandler(onLostDisplay);
    XSetErrorHandler(onXError);
}

void forgetLostDisplayHook() {
    lostDisplayHook = nullptr;
}

}  // namespace skel
