#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>

#include "host/pad_input.h"
#include "host/sdl/input_device_watch.h"
#include "pc/backend.h"

namespace skel {

// The game controllers SDL knows through its own mapping database (and
// SDL_GAMECONTROLLERCONFIG), opened as they are plugged in and closed as they
// go. Every pad's buttons and left stick together are the one pad the game
// sees. Without the controller subsystem there are simply no pads.
//
// SDL left to itself reads the pads it has open every millisecond while the
// window waits, waking the process a thousand times a second. Here SDL reads
// them only when asked (look): once a display frame while a pad is open,
// which is as soon as a press could show, and when the device files change,
// which is when a pad may have come or gone; with no pad and no change, never.
class SdlPads {
  public:
    SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;
    ~SdlPads();

    // Handles a controller event, handing the presses it makes to the sink;
    // returns whether any reached it. Other events are left alone.
    bool handle(const SDL_Event& event, KeySink& sink, double nowMs);
    // Has SDL read the pads and look for new ones if it is time: what it
    // finds waits in SDL's queue as events, for handle.
    void lookIfDue(double nowMs);
    // Milliseconds until the next look or repeat is due, if one is.
    std::optional<double> msUntilDue(double nowMs) const;
    // Hands a repeat of a held direction to the sink if one is due.
    bool deliverRepeat(KeySink& sink, double nowMs);

    // Once a display frame.
    static constexpr double kReadMs = 1000.0 / 60;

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
    void look(double nowMs);
    std::optional<double> nextLookMs() const;
    PadButtons heldNow() const;
    bool deliver(KeySink& sink, double nowMs);

    bool started_ = false;
    std::uint32_t devicesChanged_ = 0;
    std::unique_ptr<InputDeviceWatch> deviceWatch_;
    // A pad's device file appears a moment before the system's device
    // manager has set it up and told SDL; after a change SDL looks again a
    // few times, the last a few seconds on.
    std::vector<double> laterLooksMs_;
    double nextReadMs_ = 0;
    std::map<SDL_JoystickID, Pad> controllers_;
    PadPresses presses_;
};

}  // namespace skel
