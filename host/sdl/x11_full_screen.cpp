#include "host/sdl/x11_full_screen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace skel {
namespace {

bool badRequestSeen = false;

int noteBadRequest(Display*, XErrorEvent*) {
    badRequestSeen = true;
    return 0;
}

class XWindowFullScreen final : public X11FullScreen {
  public:
    XWindowFullScreen(Display* display, Window window) : display_(display), window_(window) {
        // One round trip to the server for all four names.
        char* names[] = {
            const_cast<char*>("_NET_WM_STATE"), const_cast<char*>("_NET_WM_STATE_FULLSCREEN"),
            const_cast<char*>("_NET_SUPPORTING_WM_CHECK"), const_cast<char*>("_NET_SUPPORTED")};
        Atom atoms[4] = {None, None, None, None};
        XInternAtoms(display_, names, 4, False, atoms);
        wmState_ = atoms[0];
        fullScreenState_ = atoms[1];
        supportingCheck_ = atoms[2];
        supported_ = atoms[3];
    }

    // A window manager that follows the desktop conventions names a window of
    // its own on the root window and on that window itself; a stale name left
    // by one that has gone points to a window that no longer exists.
    bool windowManagerHandlesFullScreen() override {
        // Errors of earlier requests come in now, not under the readings' own
        // error handler.
        XSync(display_, False);
        Window root = DefaultRootWindow(display_);
        Window check = windowProperty(root, supportingCheck_);
        if (check == None || windowProperty(check, supportingCheck_) != check) return false;
        return listsAtom(root, supported_, fullScreenState_);
    }

    void markBeforeShowing() override {
        XChangeProperty(display_, window_, wmState_, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&fullScreenState_), 1);
        XFlush(display_);
    }

    void request(bool fullScreen) override {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = wmState_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = fullScreen ? 1 : 0;  // add or remove
        event.xclient.data.l[1] = static_cast<long>(fullScreenState_);
        event.xclient.data.l[3] = 1;  // from an application
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureNotifyMask | SubstructureRedirectMask, &event);
        XFlush(display_);
    }

  private:
    // Reads a property of a window that may be gone, without the default
    // error handler, which would end the program. The read waits for the
    // server's answer, so an error for it has come in when it returns.
    template <typename Use>
    void readProperty(Window window, Atom property, Atom type, Use use) {
        badRequestSeen = false;
        auto previous = XSetErrorHandler(noteBadRequest);
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        int status = XGetWindowProperty(display_, window, property, 0, 1024, False, type,
                                        &actualType, &format, &count, &remaining, &data);
        XSetErrorHandler(previous);
        if (status == Success && !badRequestSeen && data != nullptr && format == 32) {
            use(reinterpret_cast<const long*>(data), count);
        }
        if (data != nullptr) XFree(data);
    }

    Window windowProperty(Window window, Atom property) {
        Window found = None;
        readProperty(window, property, XA_WINDOW, [&](const long* values, unsigned long count) {
            if (count > 0) found = static_cast<Window>(values[0]);
        });
        return found;
    }

    bool listsAtom(Window window, Atom property, Atom wanted) {
        bool found = false;
        readProperty(window, property, XA_ATOM, [&](const long* values, unsigned long count) {
            for (unsigned long i = 0; i < count; ++i) {
                if (static_cast<Atom>(values[i]) == wanted) found = true;
            }
        });
        return found;
    }

    Display* display_ = nullptr;
    Window window_ = None;
    Atom wmState_ = None;
    Atom fullScreenState_ = None;
    Atom supportingCheck_ = None;
    Atom supported_ = None;
};

}  // namespace

std::unique_ptr<X11FullScreen> X11FullScreen::of(SDL_Window* window) {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return std::make_unique<XWindowFullScreen>(info.info.x11.display, info.info.x11.window);
}

}  // namespace skel
