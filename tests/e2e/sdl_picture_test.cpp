#include "sdl_picture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "screen.h"

namespace skel {
namespace {

struct RectCase {
    const char* name;
    int windowWidth;
    int windowHeight;
    PictureRect want;
};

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
        PictureRect got = pictureRect(c.windowWidth, c.windowHeight);
        EXPECT_EQ(got.x, c.want.x) << c.name;
        EXPECT_EQ(got.y, c.want.y) << c.name;
        EXPECT_EQ(got.width, c.want.width) << c.name;
        EXPECT_EQ(got.height, c.want.height) << c.name;
    }
}

// Scales a screen whose pixel (x, y) has the index pattern(x, y), through a
// palette that keeps the index as the colour, into a target framed by a
// border of kBorder pixels set to a value no index maps to.
class ScaledPicture : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kBorder = 0xDEADBEEF;

    template <typename Pattern>
    void scale(int width, int height, Pattern pattern) {
        rect_ = PictureRect{3, 2, width, height};
        pitch_ = width + 7;
        target_.assign(static_cast<std::size_t>(pitch_ * (height + 5)), kBorder);
        std::vector<std::uint8_t> pixels(Screen::kWidth * Screen::kHeight);
        for (int y = 0; y < Screen::kHeight; ++y) {
            for (int x = 0; x < Screen::kWidth; ++x) {
                pixels[static_cast<std::size_t>(y * Screen::kWidth + x)] =
                    static_cast<std::uint8_t>(pattern(x, y));
            }
        }
        std::array<std::uint32_t, 256> colours{};
        std::iota(colours.begin(), colours.end(), 0u);
        scalePicture(pixels, colours, target_.data(), pitch_, rect_);
    }

    std::uint32_t at(int x, int y) const {
        return target_[static_cast<std::size_t>((rect_.y + y) * pitch_ + rect_.x + x)];
    }

    // Lengths of the runs of equal values along the picture's first row or
    // first column.
    std::vector<int> runs(bool alongRow) const {
        std::vector<int> lengths;
        int length = alongRow ? rect_.width : rect_.height;
        for (int i = 0; i < length; ++i) {
            std::uint32_t value = alongRow ? at(i, 0) : at(0, i);
            std::uint32_t before = i == 0 ? kBorder : (alongRow ? at(i - 1, 0) : at(0, i - 1));
            if (value == before) {
                ++lengths.back();
            } else {
                lengths.push_back(1);
            }
        }
        return lengths;
    }

    PictureRect rect_;
    int pitch_ = 0;
    std::vector<std::uint32_t> target_;
};

struct SizeCase {
    const char* name;
    int width;
    int height;
};

const SizeCase kSizes[] = {
    {"scale 2", 640, 480},
    {"scale 3", 960, 720},
    {"5:4 full screen", 1280, 960},
    {"odd size", 666, 500},
    {"smaller than the screen", 200, 150},
};

// Every screen column and row becomes a band of whole target pixels, in
// order, all bands as even as the size allows: sharp pixels, no column or
// row lost or shown twice.
TEST_F(ScaledPicture, ColumnsAndRowsBecomeEvenBands) {
    for (const SizeCase& c : kSizes) {
        if (c.width < Screen::kWidth) continue;
        scale(c.width, c.height, [](int x, int) { return x % 256; });
        std::vector<int> columns = runs(true);
        ASSERT_EQ(columns.size(), std::size_t{Screen::kWidth}) << c.name;
        for (std::size_t x = 0; x < columns.size(); ++x) {
            EXPECT_GE(columns[x], c.width / Screen::kWidth) << c.name << ", column " << x;
            EXPECT_LE(columns[x], (c.width + Screen::kWidth - 1) / Screen::kWidth)
                << c.name << ", column " << x;
            EXPECT_EQ(at(std::accumulate(columns.begin(), columns.begin() + x, 0), 0), x % 256)
                << c.name << ", column " << x;
        }
        scale(c.width, c.height, [](int, int y) { return y; });
        std::vector<int> rows = runs(false);
        ASSERT_EQ(rows.size(), std::size_t{Screen::kHeight}) << c.name;
        for (std::size_t y = 0; y < rows.size(); ++y) {
            EXPECT_GE(rows[y], c.height / Screen::kHeight) << c.name << ", row " << y;
            EXPECT_LE(rows[y], (c.height + Screen::kHeight - 1) / Screen::kHeight)
                << c.name << ", row " << y;
        }
    }
}

// Sampling the middle of each screen pixel's place gives the screen back, at
// any size, which is how the window tests read the window.
TEST_F(ScaledPicture, MiddleOfEachPixelShowsThatPixel) {
    auto pattern = [](int x, int y) { return (x * 7 + y * 13) % 256; };
    for (const SizeCase& c : kSizes) {
        if (c.width < Screen::kWidth || c.height < Screen::kHeight) continue;
        scale(c.width, c.height, pattern);
        for (int y = 0; y < Screen::kHeight; ++y) {
            for (int x = 0; x < Screen::kWidth; ++x) {
                int targetX = (2 * x + 1) * c.width / (2 * Screen::kWidth);
                int targetY = (2 * y + 1) * c.height / (2 * Screen::kHeight);
                ASSERT_EQ(at(targetX, targetY), static_cast<std::uint32_t>(pattern(x, y)))
                    << c.name << ", pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(ScaledPicture, NothingOutsideThePictureIsWritten) {
    for (const SizeCase& c : kSizes) {
        scale(c.width, c.height, [](int x, int y) { return (x + y) % 256; });
        int rows = static_cast<int>(target_.size()) / pitch_;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < pitch_; ++x) {
                bool inside = x >= rect_.x && x < rect_.x + rect_.width && y >= rect_.y &&
                              y < rect_.y + rect_.height;
                if (inside) continue;
                ASSERT_EQ(target_[static_cast<std::size_t>(y * pitch_ + x)], kBorder)
                    << c.name << ", target pixel " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace skel
