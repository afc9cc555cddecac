#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture_scaler.h"

namespace skel {

// What the window draws of its own onto its surface, after the picture: a
// notice over the top of the picture while the title says something (full
// screen hides the title), and key caps for S, P and H in the band right of
// the picture, for a player with only a mouse. Neither is part of the
// emulated screen, so screenshots, traces and the screen text never hold
// them. Letters are the machine's 8x8 font, each pixel a block as large as a
// screen pixel of the picture.

struct OverlayBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// A 32-bit surface of width x height pixels whose rows are pitch pixels
// apart; drawing is cut at its edges.
struct OverlayTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// The notice's box: centred, one text row below the picture's top edge.
OverlayBox noticeBox(const PictureRect& picture, std::string_view text);
void drawNotice(OverlayTarget target, const PictureRect& picture, std::string_view text,
                std::uint32_t ink, std::uint32_t paper);

struct BandKey {
    char key = 0;
    OverlayBox box;
};
// The key caps in the right band, stacked and centred; none when the band is
// too narrow to hold them.
std::vector<BandKey> bandKeys(const PictureRect& picture, int windowWidth);
void drawBandKeys(OverlayTarget target, const std::vector<BandKey>& keys, std::uint32_t ink,
                  std::uint32_t paper);
// The key of the cap at a window point, if any.
std::optional<char> bandKeyAt(const std::vector<BandKey>& keys, int x, int y);

}  // namespace skel
