// The drawing primitives at any coordinates: the same pixels as stepping the
// shape pixel by pixel from its first point and nothing outside the screen,
// even when the shape's ends lie billions of pixels away (a primitive that
// stepped all the way there would not end, and CTest's timeout stops it).

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "pc/screen.h"

namespace skel {
namespace {

constexpr int kW = Screen::kWidth;
constexpr int kH = Screen::kHeight;

using Pixels = std::vector<std::uint8_t>;

// Takes a copy, so the result keeps its values when the screen is drawn on afterwards.
Pixels pixelsOf(const Screen& screen) {
    return Pixels(screen.pixels().begin(), screen.pixels().end());
}

// Clips each pixel by itself and stores it row by row. The coordinates are 64 bits wide so that a
// centre plus an offset cannot overflow before the check.
void plot(Pixels& pixels, std::int64_t x, std::int64_t y, int colour) {
    if (x < 0 || y < 0 || x >= kW || y >= kH) return;
    pixels[static_cast<std::size_t>(y * kW + x)] = static_cast<std::uint8_t>(colour);
}

// Stepping a line one pixel at a time from its first point, keeping an error
// term; slow for far ends, so only used with ends near the screen.
void referenceLine(Pixels& pixels, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                   std::int64_t y2, int colour) {
    // dy is kept negative, so err starts as the difference of the two extents. The line
    // (0,0)-(3,1) has dx = 3, dy = -1 and err = 2, and plots (0,0), (1,0), (2,1), (3,1).
    std::int64_t dx = std::abs(x2 - x1);
    std::int64_t dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1;
    int sy = y1 < y2 ? 1 : -1;
    std::int64_t err = dx + dy;
    for (;;) {
        plot(pixels, x1, y1, colour);
        // Tested after plotting, so both end points are drawn and a line whose ends coincide is
        // one pixel.
        if (x1 == x2 && y1 == y2) break;
        // Both tests below use this one value, taken before err changes, and both may hold, which
        // gives a diagonal step. Ties depend on the starting end: (0,0)-(2,1) passes through
        // (1,1), but (2,1)-(0,0) passes through (1,0).
        std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// Stepping a circle's octant from its top with a decision variable.
void referenceCircle(Pixels& pixels, std::int64_t cx, std::int64_t cy, std::int64_t radius,
                     int colour) {
    // For radius 2, d starts at -1. (0,2) is plotted, x becomes 1 and d becomes 2; (1,2) is
    // plotted, then x = 2 and y = 1 end the loop. Radius 0 plots just the centre.
    std::int64_t x = 0;
    std::int64_t y = radius;
    std::int64_t d = 1 - radius;
    while (x <= y) {
        // The eight mirror images of one octant point. Some coincide when x is 0 or equals y,
        // which does no harm because plotting a pixel twice gives the same colour.
        for (auto [ox, oy] :
             {std::pair{x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}}) {
            plot(pixels, cx + ox, cy + oy, colour);
        }
        // x must advance before d is updated, since both branches use the new x.
        ++x;
        if (d < 0) {
            d += 2 * x + 1;
        } else {
            --y;
            d += 2 * (x - y) + 1;
        }
    }
}

// One image pixel at a time, with a bounds check on each.
void referencePut(Pixels& pixels, int x, int y, const std::vector<std::uint8_t>& buffer,
                  PutMode mode) {
    // The header holds the width in bits and the height in rows, each low byte first. A pixel
    // takes two bits and a row is rounded up to whole bytes, so 6 bits are 3 pixels in 1 byte.
    int widthBits = buffer[0] | (buffer[1] << 8);
    int height = buffer[2] | (buffer[3] << 8);
    auto rowBytes = static_cast<std::size_t>((widthBits + 7) / 8);
    for (int r = 0; r < height; ++r) {
        std::size_t start = 4 + static_cast<std::size_t>(r) * rowBytes;
        // A row that is not wholly in the buffer ends the image; no part of it is drawn.
        if (start + rowBytes > buffer.size()) break;
        for (int c = 0; c < widthBits / 2; ++c) {
            std::int64_t px = std::int64_t{x} + c;
            std::int64_t py = std::int64_t{y} + r;
            if (px < 0 || py < 0 || px >= kW || py >= kH) continue;
            // Four pixels share a byte, the leftmost in the top bits: pixel 5 is in byte 1 and is
            // shifted down by 4.
            int colour = (buffer[start + static_cast<std::size_t>(c / 4)] >> (6 - 2 * (c % 4))) & 3;
            auto index = static_cast<std::size_t>(py * kW + px);
            if (mode == PutMode::Xor) colour ^= pixels[index];
            pixels[index] = static_cast<std::uint8_t>(colour);
        }
    }
}

// Returns an empty string when the two pictures agree, so a failed comparison with "" prints the
// place and both colours. It runs over the length of want, so got must be at least as long.
std::string firstDifference(const Pixels& want, const Pixels& got) {
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] != got[i]) {
            return "(" + std::to_string(i % kW) + "," + std::to_string(i / kW) + ") want " +
                   std::to_string(want[i]) + " got " + std::to_string(got[i]);
        }
    }
    return "";
}

// Starts each test with a fresh screen in graphics mode. The generator's seed is fixed and belongs
// to the fixture, so a test sees the same shapes on every run with the same standard library,
// whichever tests ran before it.
class PrimitivesTest : public ::testing::Test {
  protected:
    void SetUp() override { screen.setGraphicsMode(); }
    Screen screen;
    std::mt19937 random{20240611};
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
};

TEST_F(PrimitivesTest, LinesMatchSteppingFromTheFirstPoint) {
    for (int i = 0; i < 3000; ++i) {
        int x1 = between(-400, 720);
        int y1 = between(-300, 500);
        // Short, axis-parallel and long lines all come up.
        int x2 = i % 5 == 0 ? x1 : between(-400, 720);
        // Every seventh line is horizontal, and of the others every third stays within six rows of
        // its start. Multiples of 35 also have equal columns and so shrink to a single point.
        int y2 = i % 7 == 0 ? y1 : i % 3 == 0 ? y1 + between(-6, 6) : between(-300, 500);
        screen.clearScreen();
        // Colours run from 1 to 3; colour 0 could not be told from the cleared background.
        screen.drawLine(x1, y1, x2, y2, 1 + i % 3);
        Pixels want(static_cast<std::size_t>(kW * kH), 0);
        referenceLine(want, x1, y1, x2, y2, 1 + i % 3);
        ASSERT_EQ(firstDifference(want, pixelsOf(screen)), "")
            << "line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
    }
}

TEST_F(PrimitivesTest, CirclesMatchSteppingTheOctant) {
    for (int i = 0; i < 1500; ++i) {
        // The first 200 circles take each radius from 0 to 199 once, so the small ones are all
        // covered; the rest are random up to 600.
        int radius = i < 200 ? i : between(0, 600);
        int cx = between(-300, 620);
        int cy = between(-300, 500);
        screen.clearScreen();
        screen.drawCircle(cx, cy, radius, 2);
        Pixels want(static_cast<std::size_t>(kW * kH), 0);
        referenceCircle(want, cx, cy, radius, 2);
        ASSERT_EQ(firstDifference(want, pixelsOf(screen)), "")
            << "circle at (" << cx << "," << cy << ") radius " << radius;
    }
}

TEST_F(PrimitivesTest, PutImageMatchesPixelByPixelInBothModes) {
    for (int i = 0; i < 3000; ++i) {
        // Odd widths come up too, and their last bit forms no pixel. Both sizes stay below 256, so
        // the high bytes of the header are zero.
        int widthBits = between(0, 90);
        int height = between(0, 20);
        auto rowBytes = static_cast<std::size_t>((widthBits + 7) / 8);
        // Now and then the buffer holds fewer rows than the header claims.
        std::size_t rows = i % 4 == 0 ? static_cast<std::size_t>(between(0, height))
                                      : static_cast<std::size_t>(height);
        std::vector<std::uint8_t> image(4 + rows * rowBytes);
        // Fills the header bytes as well, so the real header has to be written after this loop.
        for (auto& byte : image) byte = static_cast<std::uint8_t>(between(0, 255));
        image[0] = static_cast<std::uint8_t>(widthBits);
        image[1] = 0;
        image[2] = static_cast<std::uint8_t>(height);
        image[3] = 0;
        int x = between(-50, 330);
        int y = between(-25, 205);
        PutMode mode = i % 2 == 0 ? PutMode::Copy : PutMode::Xor;
        screen.clearScreen();
        // On a blank screen Copy and Xor would give the same picture. Over colour 2 they differ:
        // an image pixel of 3 gives 3 when copied and 1 when combined.
        screen.fillBox(0, 0, kW - 1, kH - 1, 2);
        // Must be taken before putImage, so that the reference starts from the same background.
        Pixels want = pixelsOf(screen);
        screen.putImage(x, y, image, mode);
        referencePut(want, x, y, image, mode);
        ASSERT_EQ(firstDifference(want, pixelsOf(screen)), "")
            << "image " << widthBits << " bits x " << height << " at (" << x << "," << y << ")";
    }
}

// The pixels a case must leave lit, in colour 3, and no others.
using Expected = std::function<bool(int x, int y)>;

TEST_F(PrimitivesTest, ExtremeCoordinatesClipAndEndAtOnce) {
    // 3 x 2 pixels of colour 3, one byte a row.
    const std::vector<std::uint8_t> image = {6, 0, 2, 0, 0b11111100, 0b11111100};
    struct Case {
        const char* name;
        std::function<void(Screen&)> draw;
        Expected lit;
    };
    auto none = [](int, int) { return false; };
    // Each row pairs a drawing call with a predicate for the pixels it must light. The
    // anti-diagonal's ends both add up to INT_MIN + 199 + INT_MAX = 198, hence x + y == 198. The
    // box from INT_MIN shows only its right and bottom sides, as the other two lie off the screen.
    const std::vector<Case> cases = {
        {"diagonal to INT_MAX", [](Screen& s) { s.drawLine(0, 0, INT_MAX, INT_MAX, 3); },
         [](int x, int y) { return x == y; }},
        {"diagonal from INT_MIN", [](Screen& s) { s.drawLine(INT_MIN, INT_MIN, 5, 5, 3); },
         [](int x, int y) { return x == y && x <= 5; }},
        {"row across everything", [](Screen& s) { s.drawLine(INT_MIN, 100, INT_MAX, 100, 3); },
         [](int, int y) { return y == 100; }},
        {"column across everything", [](Screen& s) { s.drawLine(7, INT_MAX, 7, INT_MIN, 3); },
         [](int x, int) { return x == 7; }},
        {"corner to corner of the int range",
         [](Screen& s) { s.drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3); },
         [](int x, int y) { return x == y; }},
        {"anti-diagonal from far ends",
         [](Screen& s) { s.drawLine(INT_MIN + 199, INT_MAX, INT_MAX, INT_MIN + 199, 3); },
         [](int x, int y) { return x + y == 198; }},
        {"box around the int range",
         [](Screen& s) { s.drawBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3); }, none},
        {"box from INT_MIN to the middle",
         [](Screen& s) { s.drawBox(INT_MIN, INT_MIN, 100, 50, 3); },
         [](int x, int y) { return (x == 100 && y <= 50) || (y == 50 && x <= 100); }},
        {"fill of the int range",
         [](Screen& s) { s.fillBox(INT_MAX, INT_MAX, INT_MIN, INT_MIN, 3); },
         [](int, int) { return true; }},
        {"fill beyond the right edge", [](Screen& s) { s.fillBox(INT_MAX, 0, 318, 0, 3); },
         [](int x, int y) { return y == 0 && x >= 318; }},
        {"circle of radius INT_MAX", [](Screen& s) { s.drawCircle(160, 100, INT_MAX, 3); }, none},
        {"circle far away", [](Screen& s) { s.drawCircle(INT_MIN, INT_MAX, INT_MAX, 3); }, none},
        {"circle of radius 0 at INT_MAX", [](Screen& s) { s.drawCircle(INT_MAX, 0, 0, 3); }, none},
        {"paint at INT_MIN", [](Screen& s) { s.paintRegion(INT_MIN, INT_MAX, 3, 1); }, none},
        {"pixel at INT_MAX", [](Screen& s) { s.setPixel(INT_MAX, INT_MIN, 3); }, none},
        {"image at INT_MAX",
         [&image](Screen& s) { s.putImage(INT_MAX, INT_MAX, image, PutMode::Copy); }, none},
        {"image at INT_MIN",
         [&image](Screen& s) { s.putImage(INT_MIN, INT_MIN, image, PutMode::Xor); }, none},
        {"image across the top-left corner",
         [&image](Screen& s) { s.putImage(-1, -1, image, PutMode::Copy); },
         [](int x, int y) { return x <= 1 && y == 0; }},
        {"image across the bottom-right corner",
         [&image](Screen& s) { s.putImage(318, 199, image, PutMode::Copy); },
         [](int x, int y) { return x >= 318 && y == 199; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen is shared by all rows, so what the previous one drew has to go first.
        screen.clearScreen();
        c.draw(screen);
        Pixels want(static_cast<std::size_t>(kW * kH), 0);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (c.lit(x, y)) want[static_cast<std::size_t>(y * kW + x)] = 3;
            }
        }
        EXPECT_EQ(firstDifference(want, pixelsOf(screen)), "");
    }
}

// A circle whose centre lies a billion pixels off the screen still crosses it
// as a near-vertical arc: every lit pixel lies within a pixel of the true
// circle and the arc is mirrored about the centre's row.
TEST_F(PrimitivesTest, HugeCircleCrossingTheScreenStaysOnItsCurve) {
    // The centre plus the radius is 160, so the circle's rightmost point is (160,100). A hundred
    // rows away the curve has moved left by only about 100 * 100 / (2 * radius) = 0.000005 pixels.
    const std::int64_t cx = -1000000000;
    const std::int64_t cy = 100;
    const std::int64_t radius = 1000000160;
    screen.drawCircle(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(radius), 3);
    EXPECT_EQ(screen.pixel(160, 100), 3);
    int lit = 0;
    for (int y = 0; y < kH; ++y) {
        int inRow = 0;
        for (int x = 0; x < kW; ++x) {
            if (screen.pixel(x, y) == 0) continue;
            ++lit;
            ++inRow;
            long double distance =
                std::hypot(static_cast<long double>(x - cx), static_cast<long double>(y - cy));
            EXPECT_LE(std::fabs(distance - radius), 1.0L) << x << "," << y;
            // Row y is mirrored to 200 - y, so row 0 maps to row 200. The condition skips mirror
            // rows below the screen.
            if (2 * cy - y < kH) {
                EXPECT_EQ(screen.pixel(x, static_cast<int>(2 * cy - y)), 3);
            }
        }
        EXPECT_GE(inRow, 1) << "row " << y;
    }
    // Together with the check that each row has at least one pixel, this keeps the arc about one
    // pixel thick: fewer than two per row on average.
    EXPECT_LT(lit, 2 * kH);
}

// The header stores the width in bits and the height in 16-bit fields. Columns 0 to 32767 are
// 32768 pixels or 65536 bits, one more than fits, so the buffer must stay untouched. Rows 0 to
// 65534 are 65535, which still fits.
TEST_F(PrimitivesTest, GetImageAtExtremesNeverOverflowsItsHeaderOrBuffer) {
    screen.fillBox(0, 0, 1, 1, 1);
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<std::uint8_t> want;  // the whole 12-byte buffer afterwards
    };
    const std::uint8_t u = 0xAA;  // untouched
    // Pixels off the screen are read as colour 0: in the top-left case two rows are all zero and
    // the next two hold 0, 0, 1, 1, which is 0b00000101. In the last case the 12-byte buffer has
    // room for the header and eight one-byte rows, and the rows' ends are given in reverse order.
    const std::vector<Case> cases = {
        {"the int range (too wide for the header)",
         INT_MIN,
         INT_MIN,
         INT_MAX,
         INT_MAX,
         {u, u, u, u, u, u, u, u, u, u, u, u}},
        {"too wide by one pixel", 0, 0, 32767, 0, {u, u, u, u, u, u, u, u, u, u, u, u}},
        {"too high", 0, INT_MIN, 0, 0, {u, u, u, u, u, u, u, u, u, u, u, u}},
        {"four pixels at INT_MAX",
         INT_MAX - 3,
         0,
         INT_MAX,
         0,
         {8, 0, 1, 0, 0, u, u, u, u, u, u, u}},
        {"across the top-left corner",
         -2,
         -2,
         1,
         1,
         {8, 0, 4, 0, 0, 0, 0b00000101, 0b00000101, u, u, u, u}},
        {"as high as the header allows, cut to the buffer",
         0,
         65534,
         3,
         0,
         {8, 0, 0xFF, 0xFF, 0b01010000, 0b01010000, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> buffer(12, u);
        screen.getImage(c.x1, c.y1, c.x2, c.y2, buffer);
        EXPECT_EQ(buffer, c.want) << c.name;
    }
}

// Clearing the screen clears every row any primitive drew on, in both modes,
// however many clears went before.
TEST_F(PrimitivesTest, ClearScreenLeavesNothingOfAnyPrimitive) {
    const std::vector<std::uint8_t> image = {6, 0, 2, 0, 0b11111100, 0b11111100};
    // Several of these reach the last row or column of the screen, where a clear that stops too
    // early would leave something behind.
    const std::vector<std::pair<const char*, std::function<void(Screen&)>>> draws = {
        {"text",
         [](Screen& s) {
             s.locate(25, 40);
             s.printText("W", false);
         }},
        {"pixel", [](Screen& s) { s.setPixel(319, 199, 3); }},
        {"line", [](Screen& s) { s.drawLine(-5, 250, 325, -50, 1); }},
        {"column", [](Screen& s) { s.drawLine(0, 0, 0, 199, 1); }},
        {"box", [](Screen& s) { s.fillBox(10, 190, 20, 199, 2); }},
        {"circle", [](Screen& s) { s.drawCircle(160, 100, 99, 3); }},
        {"paint", [](Screen& s) { s.paintRegion(5, 5, 1, 3); }},
        {"image", [&image](Screen& s) { s.putImage(317, 198, image, PutMode::Xor); }},
    };
    const Pixels blank(static_cast<std::size_t>(kW * kH), 0);
    // One screen goes through all the draws in both modes, so each clear also follows many earlier
    // ones. Only the state after the clear is compared; whether a primitive draws anything in text
    // mode is not tested here.
    for (bool graphics : {true, false}) {
        for (const auto& [name, draw] : draws) {
            if (graphics) {
                screen.setGraphicsMode();
            } else {
                screen.setTextMode();
            }
            screen.clearScreen();
            draw(screen);
            screen.clearScreen();
            EXPECT_EQ(firstDifference(blank, pixelsOf(screen)), "") << name;
        }
    }
}

// LONG_MIN has no positive counterpart in a long, so printing it by negating it first would
// overflow. A number takes a sign column, a space when it is not negative, and one trailing space:
// 1 + 19 + 1 = 21 characters for a 64-bit long.
TEST(ScreenNumbers, PrintNumberAtTheEndsOfLong) {
    Screen screen;
    screen.printNumber(LONG_MIN, false);
    // Rows and columns count from 1 here, whereas asText counts its rows from 0, so row 2 is read
    // back at index 1.
    screen.locate(2, 1);
    screen.printNumber(LONG_MAX, false);
    EXPECT_EQ(screen.asText()[0].substr(0, 21), "-9223372036854775808 ");
    EXPECT_EQ(screen.asText()[1].substr(0, 21), " 9223372036854775807 ");
}

}  // namespace
}  // namespace skel
