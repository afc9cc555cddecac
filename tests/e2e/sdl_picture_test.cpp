#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "host/picture_scaler.h"
#include "pc/screen.h"

namespace skel {
namespace {

struct RectCase {
    const char* name;
    int windowWidth;
    int windowHeight;
    PictureRect want;
};

void expectRect(const PictureRect& got, const RectCase& c) {
    EXPECT_EQ(got.x, c.want.x) << c.name;
    EXPECT_EQ(got.y, c.want.y) << c.name;
    EXPECT_EQ(got.width, c.want.width) << c.name;
    EXPECT_EQ(got.height, c.want.height) << c.name;
}

TEST(SdlPicture, PictureIsTheLargestCentredFourByThree) {
    const RectCase cases[] = {
        {"window of scale 2", 640, 480, {0, 0, 640, 480}},
        {"5:4 screen", 1280, 1024, {0, 32, 1280, 960}},
        {"wide screen", 1920, 1080, {240, 0, 1440, 1080}},
        {"wide window, odd bars", 800, 500, {67, 0, 666, 500}},
        {"tall window", 300, 1000, {0, 387, 300, 225}},
        {"one pixel", 1, 1, {0, 0, 1, 0}},
        {"minimised", 0, 0, {0, 0, 0, 0}},
    };
    for (const RectCase& c : cases) {
        for (WindowScaling scaling : {WindowScaling::Sharp, WindowScaling::Nearest}) {
            expectRect(PictureScaler(scaling, c.windowWidth, c.windowHeight).rect(), c);
        }
    }
}

TEST(SdlPicture, SquarePixelsAreWholeBlocksCentred) {
    const RectCase cases[] = {
        {"5:4 screen", 1280, 1024, {0, 112, 1280, 800}},
        {"wide screen", 1920, 1080, {160, 40, 1600, 1000}},
        {"smallest window", 320, 240, {0, 20, 320, 200}},
        {"just below a block", 959, 720, {159, 160, 640, 400}},
        {"smaller than the screen", 160, 120, {0, 10, 160, 100}},
    };
    for (const RectCase& c : cases) {
        expectRect(PictureScaler(WindowScaling::Square, c.windowWidth, c.windowHeight).rect(), c);
    }
}

// Scales a screen whose pixel (x, y) has the index pattern(x, y) into a
// target framed by a border of pixels set to a value no index maps to. Every
// index has its own colour, of even bytes only, so the even mix of two
// neighbours (which has an odd byte) differs from every colour.
class ScaledPicture : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kBorder = 0xDEADBEEF;
    static constexpr int kMargin = 3;

    static std::uint32_t colourOf(int index) {
        return static_cast<std::uint32_t>((index % 128) * 2 + (index / 128 % 2) * 2 * 256);
    }
    static std::uint32_t mixOf(int a, int b) {
        return ((colourOf(a) ^ colourOf(b)) & 0xFEFEFEFEu) / 2 + (colourOf(a) & colourOf(b));
    }

    template <typename Pattern>
    void scale(WindowScaling scaling, int windowWidth, int windowHeight, Pattern pattern) {
        scaler_ = PictureScaler(scaling, windowWidth, windowHeight);
        pitch_ = windowWidth + 2 * kMargin;
        target_.assign(static_cast<std::size_t>(pitch_ * (windowHeight + 2 * kMargin)), kBorder);
        std::vector<std::uint8_t> pixels(Screen::kWidth * Screen::kHeight);
        for (int y = 0; y < Screen::kHeight; ++y) {
            for (int x = 0; x < Screen::kWidth; ++x) {
                pixels[static_cast<std::size_t>(y * Screen::kWidth + x)] =
                    static_cast<std::uint8_t>(pattern(x, y) % 256);
            }
        }
        std::array<std::uint32_t, 256> colours{};
        for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = colourOf(i);
        scaler_.scale(pixels, colours, target_.data() + kMargin * pitch_ + kMargin, pitch_);
    }

    // The target pixel at a point of the picture rectangle.
    std::uint32_t at(int x, int y) const {
        const PictureRect& rect = scaler_.rect();
        return target_[static_cast<std::size_t>((kMargin + rect.y + y) * pitch_ + kMargin + rect.x +
                                                x)];
    }

    // Along the first row (or column) of a picture of a pattern that numbers
    // the screen's columns (or rows): how many target lines show each screen
    // line alone, and how many lines after it show the mix with the next.
    struct Bands {
        std::vector<int> pure;
        std::vector<int> blendedAfter;
        std::string fault;
    };
    Bands bands(bool alongRow) const {
        int sourceCount = alongRow ? Screen::kWidth : Screen::kHeight;
        Bands result;
        result.pure.assign(static_cast<std::size_t>(sourceCount), 0);
        result.blendedAfter.assign(static_cast<std::size_t>(sourceCount), 0);
        const PictureRect& rect = scaler_.rect();
        int length = alongRow ? rect.width : rect.height;
        int current = 0;
        for (int i = 0; i < length; ++i) {
            std::uint32_t value = alongRow ? at(i, 0) : at(0, i);
            if (value != colourOf(current) && current + 1 < sourceCount &&
                value == colourOf(current + 1)) {
                ++current;
            }
            if (value == colourOf(current)) {
                ++result.pure[static_cast<std::size_t>(current)];
            } else if (current + 1 < sourceCount && value == mixOf(current, current + 1)) {
                ++result.blendedAfter[static_cast<std::size_t>(current)];
            } else {
                result.fault = "line " + std::to_string(i) + " shows neither screen line " +
                               std::to_string(current) + ", the next, nor their mix";
                return result;
            }
        }
        if (current != sourceCount - 1) result.fault = "not every screen line is shown";
        return result;
    }

    PictureScaler scaler_;
    int pitch_ = 0;
    std::vector<std::uint32_t> target_;
};

struct SizeCase {
    const char* name;
    int width;
    int height;
};

const SizeCase kSizes[] = {
    {"scale 1", 320, 240},   {"scale 2", 640, 480},           {"scale 3", 960, 720},
    {"1024x768", 1024, 768}, {"5:4 full screen", 1280, 1024}, {"1920x1080", 1920, 1080},
    {"odd size", 800, 500},  {"3840x2160", 3840, 2160},
};

// Sharp: every screen column and row becomes a block of the same whole number
// of target lines, the largest that fits; the lines left over stand one at
// most between two neighbours, each the even mix of the two; the picture is
// 4:3 within a pixel.
TEST_F(ScaledPicture, SharpGivesEqualBlocksWithSingleBlendedLines) {
    for (const SizeCase& c : kSizes) {
        for (bool alongRow : {true, false}) {
            int sourceCount = alongRow ? Screen::kWidth : Screen::kHeight;
            scale(WindowScaling::Sharp, c.width, c.height,
                  [&](int x, int y) { return alongRow ? x : y; });
            Bands got = bands(alongRow);
            std::string where = std::string(c.name) + (alongRow ? ", columns" : ", rows");
            ASSERT_EQ(got.fault, "") << where;
            const PictureRect& rect = scaler_.rect();
            int block = (alongRow ? rect.width : rect.height) / sourceCount;
            for (std::size_t i = 0; i < got.pure.size(); ++i) {
                EXPECT_EQ(got.pure[i], block) << where << ", line " << i;
                EXPECT_LE(got.blendedAfter[i], 1) << where << ", after line " << i;
            }
        }
        const PictureRect& rect = scaler_.rect();
        EXPECT_LE(std::abs(rect.width * 3 - rect.height * 4), 4) << c.name;
    }
}

// Square: equal whole blocks in both directions, no blended lines, the same
// block across and down.
TEST_F(ScaledPicture, SquareGivesEqualSquareBlocks) {
    for (const SizeCase& c : kSizes) {
        for (bool alongRow : {true, false}) {
            scale(WindowScaling::Square, c.width, c.height,
                  [&](int x, int y) { return alongRow ? x : y; });
            Bands got = bands(alongRow);
            std::string where = std::string(c.name) + (alongRow ? ", columns" : ", rows");
            ASSERT_EQ(got.fault, "") << where;
            int block = scaler_.rect().width / Screen::kWidth;
            EXPECT_EQ(scaler_.rect().height, block * Screen::kHeight) << where;
            for (std::size_t i = 0; i < got.pure.size(); ++i) {
                EXPECT_EQ(got.pure[i], block) << where << ", line " << i;
                EXPECT_EQ(got.blendedAfter[i], 0) << where << ", after line " << i;
            }
        }
    }
}

// Nearest: no blended lines; each screen line becomes a band whose size
// differs from the others' by one line at most.
TEST_F(ScaledPicture, NearestGivesBandsOfTwoSizesAtMost) {
    for (const SizeCase& c : kSizes) {
        for (bool alongRow : {true, false}) {
            int sourceCount = alongRow ? Screen::kWidth : Screen::kHeight;
            scale(WindowScaling::Nearest, c.width, c.height,
                  [&](int x, int y) { return alongRow ? x : y; });
            Bands got = bands(alongRow);
            std::string where = std::string(c.name) + (alongRow ? ", columns" : ", rows");
            ASSERT_EQ(got.fault, "") << where;
            int length = alongRow ? scaler_.rect().width : scaler_.rect().height;
            for (std::size_t i = 0; i < got.pure.size(); ++i) {
                EXPECT_GE(got.pure[i], length / sourceCount) << where << ", line " << i;
                EXPECT_LE(got.pure[i], (length + sourceCount - 1) / sourceCount)
                    << where << ", line " << i;
                EXPECT_EQ(got.blendedAfter[i], 0) << where << ", after line " << i;
            }
        }
    }
}

// Sampling the middle of each screen pixel's place gives the screen back in
// every scaling, which is how the window tests read the window; the window
// point maps back to the same screen pixel.
TEST_F(ScaledPicture, MiddleOfEachPixelShowsThatPixel) {
    auto pattern = [](int x, int y) { return (x * 7 + y * 13) % 256; };
    for (WindowScaling scaling :
         {WindowScaling::Sharp, WindowScaling::Nearest, WindowScaling::Square}) {
        for (const SizeCase& c : kSizes) {
            if (c.width < 640) continue;
            scale(scaling, c.width, c.height, pattern);
            const PictureRect& rect = scaler_.rect();
            for (int y = 0; y < Screen::kHeight; ++y) {
                for (int x = 0; x < Screen::kWidth; ++x) {
                    int targetX = (2 * x + 1) * rect.width / (2 * Screen::kWidth);
                    int targetY = (2 * y + 1) * rect.height / (2 * Screen::kHeight);
                    ASSERT_EQ(at(targetX, targetY), colourOf(pattern(x, y)))
                        << c.name << ", pixel " << x << "," << y;
                    auto back = scaler_.screenPoint(rect.x + targetX, rect.y + targetY);
                    ASSERT_TRUE(back.has_value()) << c.name;
                    ASSERT_EQ(back->x, x) << c.name;
                    ASSERT_EQ(back->y, y) << c.name;
                }
            }
        }
    }
}

TEST_F(ScaledPicture, NothingOutsideThePictureIsWrittenOrPointedAt) {
    for (WindowScaling scaling :
         {WindowScaling::Sharp, WindowScaling::Nearest, WindowScaling::Square}) {
        for (const SizeCase& c : kSizes) {
            if (c.width > 1920) continue;
            scale(scaling, c.width, c.height, [](int x, int y) { return (x + y) % 256; });
            const PictureRect& rect = scaler_.rect();
            int rows = static_cast<int>(target_.size()) / pitch_;
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < pitch_; ++x) {
                    int windowX = x - kMargin;
                    int windowY = y - kMargin;
                    bool inside = windowX >= rect.x && windowX < rect.x + rect.width &&
                                  windowY >= rect.y && windowY < rect.y + rect.height;
                    ASSERT_EQ(scaler_.screenPoint(windowX, windowY).has_value(), inside)
                        << c.name << ", window pixel " << windowX << "," << windowY;
                    if (inside) continue;
                    ASSERT_EQ(target_[static_cast<std::size_t>(y * pitch_ + x)], kBorder)
                        << c.name << ", target pixel " << windowX << "," << windowY;
                }
            }
        }
    }
}

}  // namespace
}  // namespace skel
