#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/picture_scaler.h"
#include "host/sdl/window_overlay.h"

namespace skel {

// Where the window draws its settings panel: a box over the middle of the
// picture, in letters of the picture's pixel size, like the notices; never
// part of the emulated screen, so no screenshot, trace or screen text holds
// it. A long list shows the part around the row it stands on.
struct PanelLayout {
    OverlayBox box;
    int blockWidth = 1;
    int blockHeight = 1;
    std::size_t first = 0;  // the first row shown
    std::size_t shown = 0;  // how many rows are shown
};

PanelLayout panelLayout(const PictureRect& picture, std::size_t rows, std::size_t row);
void drawPanel(OverlayTarget target, const PanelLayout& layout, const std::string& title,
               const std::vector<std::string>& rows, std::size_t row, std::uint32_t ink,
               std::uint32_t paper);

struct PanelPoint {
    std::size_t row = 0;
    bool rightHalf = false;
};
// The row at a window point, and which half of it; nothing outside the rows.
std::optional<PanelPoint> panelRowAt(const PanelLayout& layout, int x, int y);

// The pointer's way into the panel: a cap with the menu sign on it at the
// window's top right corner, shown like the key caps once the pointer has
// been used; none when the corner is not clear of the picture and of the
// boxes taken, so that it never covers them.
std::optional<OverlayBox> panelCap(const PictureRect& picture, int windowWidth,
                                   const std::vector<OverlayBox>& taken);
void drawPanelCap(OverlayTarget target, const OverlayBox& cap, std::uint32_t ink,
                  std::uint32_t paper);

}  // namespace skel
