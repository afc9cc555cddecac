#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "host/pad_input.h"
#include "pc/backend.h"

namespace skel {

// The game controllers SDL knows through its own mapping database (and
// SDL_GAMECONTROLLERCONFIG), opened as they are plugged in and closed as they
// go. Every pad's buttons and left stick together are the one pad the game
// sees. Without the controller subsystem there are simply no pads.
class SdlPads {
  public:
    SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;
    ~SdlPads();

    // Handles a controller event, handing the presses it makes to the sink;
    // returns whether any reached it. Other events are left alone.
    bool handle(const SDL_Event& event, KeySink& sink, double nowMs);
    // Hands a repeat of a held direction to the sink if one is due.
    bool deliverRepeat(KeySink& sink, double nowMs);
    // Milliseconds until the next repeat, while a direction is held.
    std::optional<double> msUntilRepeat(double nowMs) const;
    // Whether a pad plugged in now could go unseen while the window sleeps:
    // SDL looks for new pads only when it is woken.
    bool watchingForPads() const { return started_ && controllers_.empty(); }

  private:
    // What a pad holds, as its events have told: a press and its release
    // that wait in the queue together still make a press.
    struct Pad {
        SDL_GameController* controller = nullptr;
        PadButtons buttons = 0;
        double stickX = 0;
        double stickY = 0;
    };

    void added(int deviceIndex);
    PadButtons heldNow() const;
    bool deliver(KeySink& sink, double nowMs);

    bool started_ = false;
    std::map<SDL_JoystickID, Pad> controllers_;
    PadPresses presses_;
};

}  // namespace skel
