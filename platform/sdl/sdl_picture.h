#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace skel {

// Where the picture goes in a window: the largest rectangle of the 4:3 shape
// of a PC monitor that fits, centred, so the 320x200 pixels are each 1.2
// times as tall as wide.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

PictureRect pictureRect(int windowWidth, int windowHeight);

// Scales the 320x200 indexed pixels into a 32-bit target by nearest
// neighbour, so every target pixel is exactly one screen pixel's colour and
// edges stay sharp at any size. colours holds the target's pixel value of
// each index; pitch is the target's row length in pixels.
void scalePicture(std::span<const std::uint8_t> pixels,
                  const std::array<std::uint32_t, 256>& colours, std::uint32_t* target, int pitch,
                  const PictureRect& rect);

}  // namespace skel
