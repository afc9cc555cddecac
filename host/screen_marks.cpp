/*
 * Keeps the list of marks and the hint switch for the whole process, and paints marks into a
 * 32-bit surface. The setters replace what is kept; drawing reads neither, as the caller passes
 * the marks in, so setting a list changes no pixel until a later draw.
 */
#include "host/screen_marks.h"

#include <algorithm>
#include <utility>

namespace skel {
namespace {

std::vector<ScreenBox>& marks() {
    static std::vector<ScreenBox> kept;
    return kept;
}

}  // namespace

namespace {

bool hintsOn = false;

}  // namespace

void wantHints(bool on) {
    hintsOn = on;
}

bool hintsWanted() {
    return hintsOn;
}

void setScreenMarks(std::vector<ScreenBox> newMarks) {
    marks() = std::move(newMarks);
}

const std::vector<ScreenBox>& screenMarks() {
    return marks();
}

void drawScreenMarks(std::uint32_t* pixels, int pitch, int width, int height,
                     const PictureRect& picture, const std::vector<ScreenBox>& marks,
                     std::uint32_t colour) {
    constexpr int kScreenWidth = 320;
    constexpr int kScreenHeight = 200;
    for (const ScreenBox& mark : marks) {
        int left = picture.x + mark.x * picture.width / kScreenWidth;
        int right = picture.x + (mark.x + mark.width) * picture.width / kScreenWidth;
        int top = picture.y + mark.y * picture.height / kScreenHeight;
        int bottom = picture.y + (mark.y + mark.height) * picture.height / kScreenHeight;
        // A flat mark can round to no rows: y 10, height 1 in a picture 100 tall gives 5 to 5,
        // stretched here to 7.
        bottom = std::max(bottom, top + 2);
        for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
            std::fill(row + std::max(left, 0), row + std::max(std::min(right, width), 0), colour);
        }
    }
}

}  // namespace skel
