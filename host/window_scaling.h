#pragma once

namespace skel {

// How the 320x200 picture fills a window or a screen.
enum class WindowScaling {
    // Whole-number blocks of the largest size that fits, the rest of the
    // stretch to 4:3 spread as single blended lines: even rows and columns.
    Sharp,
    // Stretched to 4:3 by nearest neighbour: hard edges, rows of two heights.
    Nearest,
    // Whole-number blocks with square pixels, centred, no stretch.
    Square,
};

}  // namespace skel
