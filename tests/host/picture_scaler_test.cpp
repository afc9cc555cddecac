/*
 * Checks PictureScaler by comparing two ways of drawing that have to give the same pixels, so no
 * stored reference pictures are needed. One suite draws a generated screen into a window-sized
 * buffer and into a buffer of just the picture rectangle, then compares the two inside that
 * rectangle; a separate test covers a size with nothing in it. The other suite draws an old frame,
 * updates its changed screen lines in place, and expects the buffer that a full draw of the new
 * frame gives.
 */
#include "host/picture_scaler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pc/screen.h"

namespace skel {
namespace {

// A page's room for the picture in device pixels.
struct RoomCase {
    std::string name;
    int width;
    int height;
};

// GoogleTest finds this overload through the namespace of RoomCase, so it has to stay beside the
// type; a failure then shows the room instead of raw bytes.
void PrintTo(const RoomCase& room, std::ostream* out) {
    *out << room.name << " " << room.width << "x" << room.height;
}

class PictureOfItsOwnSize : public ::testing::TestWithParam<RoomCase> {};

// A canvas of the picture's own size shows, pixel for pixel, what a window
// of the room's size shows in its picture rectangle.
TEST_P(PictureOfItsOwnSize, DrawsWhatTheWindowDrawsInItsRectangle) {
    const RoomCase& room = GetParam();
    std::vector<std::uint8_t> pixels(Screen::kWidth * Screen::kHeight);
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            // Yields 0 to 3, the indices given a colour below: at x 1, y 1 the sum is 7 + 3 + 1 =
            // 11, which leaves 3.
            pixels[static_cast<std::size_t>(y * Screen::kWidth + x)] =
                static_cast<std::uint8_t>((x * 7 + y * 3 + (x * y) % 5) % 4);
        }
    }
    std::array<std::uint32_t, 256> colours{};
    colours[0] = 0xFF000000u;
    colours[1] = 0xFFFFFF55u;
    colours[2] = 0xFFFF55FFu;
    colours[3] = 0xFFFFFFFFu;

    PictureScaler window(WindowScaling::Sharp, room.width, room.height);
    const PictureRect& rect = window.rect();
    std::vector<std::uint32_t> windowPixels(static_cast<std::size_t>(room.width) * room.height);
    window.scale(pixels, colours, windowPixels.data(), room.width);

    // The offset 17, 23 is there to be dropped: only the width and height count, and the canvas's
    // own rectangle starts at 0, 0.
    PictureScaler canvas(WindowScaling::Sharp, PictureRect{17, 23, rect.width, rect.height});
    EXPECT_EQ(canvas.rect().x, 0);
    EXPECT_EQ(canvas.rect().y, 0);
    // A wrong size has to stop the test here, since the buffer below and both indices are measured
    // from rect.
    ASSERT_EQ(canvas.rect().width, rect.width);
    ASSERT_EQ(canvas.rect().height, rect.height);
    std::vector<std::uint32_t> canvasPixels(static_cast<std::size_t>(rect.width) * rect.height);
    canvas.scale(pixels, colours, canvasPixels.data(), rect.width);

    int differing = 0;
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            // Steps by whole window rows, then shifts by the rectangle's corner. In a room 300
            // wide with the corner at 10, 20, canvas pixel 2, 1 would be window index 21 * 300 +
            // 12 = 6312.
            std::size_t inWindow = static_cast<std::size_t>(rect.y + y) * room.width + rect.x + x;
            std::size_t inCanvas = static_cast<std::size_t>(y) * rect.width + x;
            if (windowPixels[inWindow] != canvasPixels[inCanvas]) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, PictureOfItsOwnSize,
                         ::testing::Values(RoomCase{"UprightPhoneAtThreeDevicePixels", 1170, 2000},
                                           RoomCase{"SidewaysPhoneAtThreeDevicePixels", 2532, 1170},
                                           RoomCase{"DesktopLessOneLine", 1280, 770},
                                           RoomCase{"WholeScale", 1280, 960},
                                           RoomCase{"SmallerThanTheScreen", 300, 200}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(PictureOfItsOwnSize, NothingToDrawForAnEmptySize) {
    PictureScaler canvas(WindowScaling::Sharp, PictureRect{0, 0, -5, 0});
    EXPECT_EQ(canvas.rect().width, 0);
    EXPECT_EQ(canvas.rect().height, 0);
    std::vector<std::uint8_t> pixels(Screen::kWidth * Screen::kHeight);
    std::array<std::uint32_t, 256> colours{};
    // One word stands in for the whole target, with a row length of 0, so a single pixel written
    // at its start would change the value.
    std::uint32_t untouched = 0x12345678u;
    canvas.scale(pixels, colours, &untouched, 0);
    EXPECT_EQ(untouched, 0x12345678u);
}

// A frame whose screen lines first..last changed, drawn again over the last
// frame line by line, is the whole new frame drawn afresh: every size and
// scaling, a change at the top, in the middle across blended lines, at the
// bottom, and of one line.
struct ChangedLinesCase {
    std::string name;
    WindowScaling scaling;
    int width;
    int height;
    // Both ends are included and count from 0, so a change of one line has first equal to last.
    int first;
    int last;
};

void PrintTo(const ChangedLinesCase& c, std::ostream* out) {
    *out << c.name;
}

class ChangedLines : public ::testing::TestWithParam<ChangedLinesCase> {};

TEST_P(ChangedLines, DrawnAgainAreTheWholeNewFrame) {
    const ChangedLinesCase& c = GetParam();
    auto frame = [](int seed, int first, int last) {
        std::vector<std::uint8_t> pixels(Screen::kWidth * Screen::kHeight);
        for (int y = 0; y < Screen::kHeight; ++y) {
            // The seed reaches only lines first to last. A seed of 1 moves each of their pixels to
            // the next index, 3 going round to 0, so no pixel of a changed line keeps its old
            // colour.
            int s = y >= first && y <= last ? seed : 0;
            for (int x = 0; x < Screen::kWidth; ++x) {
                pixels[static_cast<std::size_t>(y * Screen::kWidth + x)] =
                    static_cast<std::uint8_t>((x * 7 + y * 3 + s + (x * y) % 5) % 4);
            }
        }
        return pixels;
    };
    std::array<std::uint32_t, 256> colours{};
    colours[0] = 0xFF000000u;
    colours[1] = 0xFFFFFF55u;
    colours[2] = 0xFFFF55FFu;
    colours[3] = 0xFFFFFFFFu;
    PictureScaler scaler(c.scaling, c.width, c.height);
    // The range 0 to -1 is empty, which leaves the plain pattern on every line.
    std::vector<std::uint8_t> before = frame(0, 0, -1);
    std::vector<std::uint8_t> after = frame(1, c.first, c.last);
    // Both targets start from the same fill, and the copy is taken before the old frame is drawn.
    // Pixels that no call writes therefore compare equal, while leftovers of the old frame do not.
    std::vector<std::uint32_t> redrawn(static_cast<std::size_t>(c.width) * c.height, 0x42u);
    std::vector<std::uint32_t> afresh = redrawn;
    scaler.scale(before, colours, redrawn.data(), c.width);
    // Takes the whole new frame, not a cut-out of the changed lines, and draws over the old
    // picture already in the target.
    PictureScaler::Band band =
        scaler.scaleScreenLines(after, colours, redrawn.data(), c.width, c.first, c.last);
    scaler.scale(after, colours, afresh.data(), c.width);
    EXPECT_LT(band.from, band.to);
    EXPECT_TRUE(redrawn == afresh);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ChangedLines,
    ::testing::Values(
        ChangedLinesCase{"SharpWindowTop", WindowScaling::Sharp, 640, 480, 0, 7},
        ChangedLinesCase{"SharpWindowMiddle", WindowScaling::Sharp, 640, 480, 50, 91},
        ChangedLinesCase{"SharpFullScreenBottom", WindowScaling::Sharp, 1920, 1080, 192, 199},
        ChangedLinesCase{"SharpOneLine", WindowScaling::Sharp, 1280, 770, 101, 101},
        ChangedLinesCase{"NearestMiddle", WindowScaling::Nearest, 1920, 1080, 33, 120},
        ChangedLinesCase{"SquareMiddle", WindowScaling::Square, 1920, 1080, 60, 61}),
    [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace skel
