#pragma once

#include <cstdint>
#include <vector>

#include "host/picture_scaler.h"

namespace skel {

// A box of the emulated screen's pixels (x 0..319, y 0..199 in both modes).
struct ScreenBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenBox&) const = default;
};

// The places the window marks over the picture, beside its own notices: the
// cards a hint names. They are never part of the emulated screen, so no
// screenshot, trace or screen text holds them. A comfort sets them where the
// game waits and clears them once the wait has its key; the window draws
// them with the next frame it presents.
void setScreenMarks(std::vector<ScreenBox> marks);
const std::vector<ScreenBox>& screenMarks();

// Whether the player wants hints: the settings panel changes it while the
// game runs; a hint giver marks nothing while it is off.
void wantHints(bool on);
bool hintsWanted();

// Fills each mark's place over the picture, which shows the 320x200 screen
// in the window's rectangle, on a 32-bit surface whose rows are pitch pixels
// apart; a mark is at least two window pixels tall, and cut at the edges.
void drawScreenMarks(std::uint32_t* pixels, int pitch, int width, int height,
                     const PictureRect& picture, const std::vector<ScreenBox>& marks,
                     std::uint32_t colour);

}  // namespace skel
