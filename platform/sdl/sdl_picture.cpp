#include "sdl_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "screen.h"

namespace skel {

PictureRect pictureRect(int windowWidth, int windowHeight) {
    PictureRect rect;
    if (windowWidth * 3 >= windowHeight * 4) {
        rect.height = windowHeight;
        rect.width = windowHeight * 4 / 3;
    } else {
        rect.width = windowWidth;
        rect.height = windowWidth * 3 / 4;
    }
    rect.x = (windowWidth - rect.width) / 2;
    rect.y = (windowHeight - rect.height) / 2;
    return rect;
}

void scalePicture(std::span<const std::uint8_t> pixels,
                  const std::array<std::uint32_t, 256>& colours, std::uint32_t* target, int pitch,
                  const PictureRect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    std::vector<int> sourceColumn(static_cast<std::size_t>(rect.width));
    for (int x = 0; x < rect.width; ++x) {
        sourceColumn[static_cast<std::size_t>(x)] = x * Screen::kWidth / rect.width;
    }
    const std::uint32_t* previousRow = nullptr;
    int previousSourceRow = -1;
    for (int y = 0; y < rect.height; ++y) {
        std::uint32_t* row = target + static_cast<std::ptrdiff_t>(rect.y + y) * pitch + rect.x;
        int sourceRow = y * Screen::kHeight / rect.height;
        // Most target rows repeat the one above; copying it is cheaper than
        // looking every pixel up again.
        if (sourceRow == previousSourceRow) {
            std::memcpy(row, previousRow, static_cast<std::size_t>(rect.width) * sizeof *row);
        } else {
            const std::uint8_t* source = pixels.data() + sourceRow * Screen::kWidth;
            for (int x = 0; x < rect.width; ++x) {
                row[x] = colours[source[sourceColumn[static_cast<std::size_t>(x)]]];
            }
        }
        previousRow = row;
        previousSourceRow = sourceRow;
    }
}

}  // namespace skel
