#pragma once

#include <SDL.h>

#include <memory>

namespace skel {

// Full screen on an X display, done without SDL's own switch: that one asks
// the window manager and then waits up to a tenth of a second for an answer,
// at start-up and at every switch, and with no window manager at all it
// leaves the window at its old size while drawing for the whole screen.
class X11FullScreen {
  public:
    // Nothing when the window is not on an X display.
    static std::unique_ptr<X11FullScreen> of(SDL_Window* window);
    virtual ~X11FullScreen() = default;

    // Whether a window manager runs that handles full-screen windows; asked
    // anew each time, as one may start or stop while the game runs.
    virtual bool windowManagerHandlesFullScreen() = 0;
    // Marks the window, before it is first shown, as one the window manager
    // should show full screen.
    virtual void markBeforeShowing() = 0;
    // Asks the window manager to switch the shown window.
    virtual void request(bool fullScreen) = 0;
};

}  // namespace skel
