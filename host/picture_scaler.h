#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/window_scaling.h"

namespace skel {

// Where the picture goes in a window.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle of the 4:3 shape of a PC monitor that fits, centred,
// so the 320x200 pixels are each 1.2 times as tall as wide.
PictureRect pictureRect(int windowWidth, int windowHeight);

// The window's picture as a pure function of the screen's pixels and the
// window's size: which screen line each window line shows, worked out once
// per size. A window line shows one screen line, or, for sharp scaling, the
// even mix of two neighbouring ones.
class PictureScaler {
  public:
    PictureScaler() = default;
    PictureScaler(WindowScaling scaling, int windowWidth, int windowHeight);
    // The picture drawn to exactly size.width x size.height pixels from the
    // target's corner (a page's canvas of the picture's own size); size.x and
    // size.y are not used.
    PictureScaler(WindowScaling scaling, const PictureRect& size);

    const PictureRect& rect() const { return rect_; }

    // Draws the picture into its rectangle of a 32-bit target whose rows are
    // pitch pixels long, leaving the rest of the target as it is. colours
    // holds the target's pixel value of each index, 8 bits a channel in any
    // order (blended lines mix each byte).
    void scale(std::span<const std::uint8_t> pixels, const std::array<std::uint32_t, 256>& colours,
               std::uint32_t* target, int pitch) const;
    // The window lines [from, to) of the picture, counted from its top.
    struct Band {
        int from = 0;
        int to = 0;
    };
    // Draws again only the window lines that show screen lines first..last
    // (0-based), blends with them included, as scale would draw them; the
    // rest of the picture is left as drawn before. Returns the lines drawn.
    Band scaleScreenLines(std::span<const std::uint8_t> pixels,
                          const std::array<std::uint32_t, 256>& colours, std::uint32_t* target,
                          int pitch, int first, int last) const;

    struct Point {
        int x = 0;
        int y = 0;
    };
    // The screen pixel shown at a window pixel; nothing outside the picture.
    std::optional<Point> screenPoint(int windowX, int windowY) const;

  private:
    // One window line: the screen line it shows, or with blend the even mix
    // of that line and the next.
    struct Line {
        int source = 0;
        bool blend = false;
    };
    static std::vector<Line> lines(WindowScaling scaling, int sourceCount, int targetCount);
    void drawLines(std::span<const std::uint8_t> pixels,
                   const std::array<std::uint32_t, 256>& colours, std::uint32_t* target, int pitch,
                   Band band) const;

    PictureRect rect_;
    std::vector<Line> columns_;
    std::vector<Line> rows_;
};

}  // namespace skel
