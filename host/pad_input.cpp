/*
 * Turns the state of a pad into separate presses. Sticks and buttons become bit masks of one form,
 * and update compares each mask with the previous one to find new presses and to time a held
 * direction's repeats. It has to be called again once the time from nextRepeatMs is reached, even
 * if nothing changed, for a repeat to come out.
 */
#include "host/pad_input.h"

#include <array>
#include <utility>

namespace skel {
namespace {

constexpr double kStickThreshold = 0.5;

constexpr std::array<PadButton, 10> kAllButtons = {
    PadButton::A,     PadButton::B,  PadButton::X,    PadButton::Y,    PadButton::Back,
    PadButton::Start, PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right};

}  // namespace

PadButtons stickDirections(double x, double y) {
    PadButtons held = 0;
    if (x <= -kStickThreshold) held |= padBit(PadButton::Left);
    if (x >= kStickThreshold) held |= padBit(PadButton::Right);
    if (y <= -kStickThreshold) held |= padBit(PadButton::Up);
    if (y >= kStickThreshold) held |= padBit(PadButton::Down);
    return held;
}

PadButtons standardLayoutButtons(std::uint32_t pressed) {
    static constexpr std::pair<int, PadButton> kLayout[] = {
        {0, PadButton::A},     {1, PadButton::B},     {2, PadButton::X},   {3, PadButton::Y},
        {8, PadButton::Back},  {9, PadButton::Start}, {12, PadButton::Up}, {13, PadButton::Down},
        {14, PadButton::Left}, {15, PadButton::Right}};
    PadButtons held = 0;
    for (const auto& [index, button] : kLayout) {
        if ((pressed >> index) & 1u) held |= padBit(button);
    }
    return held;
}

// A repeat that comes late (the game was busy) is not made up for with a
// burst: the next one is due an interval after this one at the earliest.
std::vector<PadButton> PadPresses::update(PadButtons held, double nowMs) {
    std::vector<PadButton> presses;
    PadButtons pressed = held & ~held_;
    for (PadButton button : kAllButtons) {
        if ((pressed & padBit(button)) == 0) continue;
        presses.push_back(button);
        if (isDirection(button)) {
            // When several directions go down in one call, the last in kAllButtons order repeats:
            // Up together with Right repeats Right.
            repeating_ = button;
            nextRepeatMs_ = nowMs + kRepeatDelayMs;
        }
    }
    held_ = held;
    // Releasing the repeating direction ends the repeat; an earlier direction still held does not
    // take it over.
    if (repeating_ && (held_ & padBit(*repeating_)) == 0) repeating_.reset();
    if (repeating_ && pressed == 0 && nowMs >= nextRepeatMs_) {
        presses.push_back(*repeating_);
        nextRepeatMs_ += kRepeatIntervalMs;
        // With a repeat due at 500, a call at 510 sets 533 and keeps the rhythm, while one at 600
        // finds 533 already past and sets 633.
        if (nextRepeatMs_ < nowMs) nextRepeatMs_ = nowMs + kRepeatIntervalMs;
    }
    return presses;
}

std::optional<double> PadPresses::nextRepeatMs() const {
    if (!repeating_) return std::nullopt;
    return nextRepeatMs_;
}

}  // namespace skel
