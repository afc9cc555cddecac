#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_caps.h"
#include "host/picture_scaler.h"

namespace skel {

// What the window draws of its own onto its surface, after the picture: a
// notice while the title says something (full screen hides the title), such
// as a tone's caption or a screenshot saved, and the key caps of the prompt
// (key_cap_layout.h), for a player with only a pointer. Neither is
// part of the emulated screen, so screenshots, traces and the screen text
// never hold them. Letters are the machine's 8x8 font, each pixel a block.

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

// Where a notice stands and how large its letters are. Every notice has the
// same letters at a window size: a letter pixel as wide and as tall as a
// screen pixel of the picture, rounded up, so that no notice is smaller than
// the game's own text; each step of the caption size (1 to
// Settings::kCaptionSizes) makes them half as large again. A notice stands in
// the band below the picture when the band holds it, its words wrapped to the
// window's width, else in the band left of the picture, wrapped, else over
// the picture's quiet part (the prompt's, in screen pixels: no text there),
// else, where none is known, over the bottom of the picture just above the
// message line (the last text row), which stays readable.
struct NoticeLayout {
    enum class Place { None, Below, Left, OverPicture };
    Place place = Place::None;
    OverlayBox box;
    int blockWidth = 1;
    int blockHeight = 1;
    std::vector<std::string> lines;
};
NoticeLayout noticeLayout(const PictureRect& picture, int windowWidth, int windowHeight,
                          std::string_view text, const ScreenArea& quiet = {}, int size = 1);
void drawNotice(OverlayTarget target, const NoticeLayout& layout, std::uint32_t ink,
                std::uint32_t paper);

// For the window's other overlays (the settings panel): a box filled, and a
// line of the font's letters, each font pixel a block.
void fillOverlay(OverlayTarget target, const OverlayBox& box, std::uint32_t colour);
void drawOverlayText(OverlayTarget target, int x, int y, std::string_view text, int blockWidth,
                     int blockHeight, std::uint32_t ink);

}  // namespace skel
