#pragma once

#include <cstdint>
#include <vector>

#include "host/key_caps.h"
#include "host/picture_scaler.h"
#include "host/sdl/window_overlay.h"

namespace skel {

// Where the window puts a prompt's key caps (once the player has moved the
// pointer: a keyboard player sees none): in the first band beside the
// picture that holds them all in caps of at least 24 window pixels (right,
// left, above, below: the notice prefers the band below), else over the part
// of the picture the prompt leaves clear, in the picture's own pixel size.
// Caps stand in a column in a band left or right, in a row above or below,
// wrapping when one line does not hold them.
struct PlacedCap {
    KeyCap cap;
    OverlayBox box;
};
struct CapLayout {
    enum class Place { None, Right, Left, Above, Below, OverPicture };
    Place place = Place::None;
    std::vector<PlacedCap> caps;
};
CapLayout keyCapLayout(const PictureRect& picture, int windowWidth, int windowHeight,
                       const PromptCaps& caps);

// A cap is an outline in the ink with its letter, or its suit, inside, so it
// reads as a key and not as part of the game.
void drawKeyCaps(OverlayTarget target, const CapLayout& layout, std::uint32_t ink,
                 std::uint32_t paper);

// Where a choice being made stands: over its part of the picture, a cell
// of the picture's pixels wider on each side; drawn there in the reverse of
// a cap (the ink filled, the text in the paper), so that it stands out from
// the game's own print.
OverlayBox shownChoiceBox(const PictureRect& picture, const ShownChoice& shown);
void drawShownChoice(OverlayTarget target, const PictureRect& picture, const ShownChoice& shown,
                     std::uint32_t ink, std::uint32_t paper);

// The cap at a window point, if any.
const PlacedCap* keyCapAt(const CapLayout& layout, int x, int y);

}  // namespace skel
