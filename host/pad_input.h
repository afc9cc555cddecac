#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/backend.h"

namespace skel {

// The buttons of a pad held down at one moment, one bit a PadButton.
using PadButtons = std::uint32_t;

constexpr PadButtons padBit(PadButton button) {
    return PadButtons{1} << static_cast<int>(button);
}

// The directions a stick points to, its axes from -1 to 1 with right and down
// positive. A stick at rest is never quite at 0, and a thumb pushing right
// drifts up or down a little: a direction counts from half-way out.
PadButtons stickDirections(double x, double y);

// The buttons of the browser's standard gamepad layout, from a mask with bit i
// set while the layout's button i is pressed.
PadButtons standardLayoutButtons(std::uint32_t pressed);

// Turns what the pads hold, as it changes, into presses: one as a button goes
// down, and while a direction stays down it repeats as a held key repeats
// (the latest direction pressed only).
class PadPresses {
  public:
    static constexpr double kRepeatDelayMs = 500;
    static constexpr double kRepeatIntervalMs = 33;  // about 30 a second

    // The buttons held at nowMs; returns the presses since the last call,
    // new buttons first in PadButton order, then a repeat if one is due.
    std::vector<PadButton> update(PadButtons held, double nowMs);
    // When the next repeat is due, while a direction is held.
    std::optional<double> nextRepeatMs() const;
    PadButtons held() const { return held_; }

  private:
    PadButtons held_ = 0;
    std::optional<PadButton> repeating_;
    double nextRepeatMs_ = 0;
};

}  // namespace skel
