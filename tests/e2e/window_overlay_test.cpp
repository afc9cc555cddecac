// The window's own drawing over and beside the picture: where the notice and
// the key caps go, which window points are a key, and that drawing touches
// nothing outside its boxes.

#include "window_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font.h"

namespace skel {
namespace {

struct BandCase {
    const char* name;
    int windowWidth;
    int windowHeight;
    int capWidth;  // 0: no caps
};

TEST(WindowOverlay, KeyCapsStandInTheRightBandWhenItHoldsThem) {
    const BandCase cases[] = {
        {"4:3 window, no band", 640, 480, 0},
        {"5:4 screen, bands above and below only", 1280, 1024, 0},
        {"wide screen", 1920, 1080, 4 * 12},
        {"wide window", 800, 500, 2 * 12},
        {"band one pixel too narrow", 640 + 2 * 31, 480, 0},
        {"band just wide enough", 640 + 2 * 32, 480, 2 * 12},
    };
    for (const BandCase& c : cases) {
        PictureRect picture = pictureRect(c.windowWidth, c.windowHeight);
        std::vector<BandKey> keys = bandKeys(picture, c.windowWidth);
        if (c.capWidth == 0) {
            EXPECT_TRUE(keys.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(keys.size(), 3u) << c.name;
        std::string letters;
        for (const BandKey& key : keys) {
            letters += key.key;
            EXPECT_EQ(key.box.width, c.capWidth) << c.name;
            EXPECT_GE(key.box.x, picture.x + picture.width) << c.name << ": a cap on the picture";
            EXPECT_LE(key.box.x + key.box.width, c.windowWidth) << c.name;
            EXPECT_GE(key.box.y, picture.y) << c.name;
            EXPECT_LE(key.box.y + key.box.height, picture.y + picture.height) << c.name;
        }
        EXPECT_EQ(letters, "SPH") << c.name;
        int bandMiddle = (picture.x + picture.width + c.windowWidth) / 2;
        EXPECT_LE(std::abs(keys[0].box.x + keys[0].box.width / 2 - bandMiddle), 1) << c.name;
        int stackMiddle = (keys[0].box.y + keys[2].box.y + keys[2].box.height) / 2;
        EXPECT_LE(std::abs(stackMiddle - (picture.y + picture.height / 2)), 1) << c.name;
    }
}

TEST(WindowOverlay, OnlyAPointOnACapIsItsKey) {
    PictureRect picture = pictureRect(1920, 1080);
    std::vector<BandKey> keys = bandKeys(picture, 1920);
    ASSERT_EQ(keys.size(), 3u);
    const BandKey& p = keys[1];
    struct PointCase {
        const char* name;
        int x;
        int y;
        char want;  // 0: no key
    };
    const PointCase cases[] = {
        {"middle of P", p.box.x + p.box.width / 2, p.box.y + p.box.height / 2, 'P'},
        {"top left pixel of P", p.box.x, p.box.y, 'P'},
        {"bottom right pixel of P", p.box.x + p.box.width - 1, p.box.y + p.box.height - 1, 'P'},
        {"right of P", p.box.x + p.box.width, p.box.y, 0},
        {"between S and P", p.box.x, p.box.y - 1, 0},
        {"middle of H", keys[2].box.x + 5, keys[2].box.y + 5, 'H'},
        {"on the picture", 900, 540, 0},
        {"left band", 100, p.box.y + 5, 0},
    };
    for (const PointCase& c : cases) {
        std::optional<char> got = bandKeyAt(keys, c.x, c.y);
        EXPECT_EQ(got.value_or(0), c.want) << c.name;
    }
}

constexpr std::uint32_t kBefore = 0x123456;
constexpr std::uint32_t kInk = 0xFFFFFF;
constexpr std::uint32_t kPaper = 0x000000;

// The notice is a paper box with the text in the machine's font, each font
// pixel a block of the picture's pixel size; nothing around the box changes.
TEST(WindowOverlay, NoticeIsTheFontInItsBoxAndNothingElse) {
    struct NoticeCase {
        const char* name;
        int width;
        int height;
        int blockWidth;
        int blockHeight;
    };
    const NoticeCase cases[] = {
        {"window of scale 2", 640, 480, 2, 2},
        {"wide screen", 1920, 1080, 4, 5},
        {"smallest window", 320, 240, 1, 1},
    };
    const std::string text = "Screenshot saved";
    for (const NoticeCase& c : cases) {
        PictureRect picture = pictureRect(c.width, c.height);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width * c.height), kBefore);
        OverlayTarget target{pixels.data(), c.width, c.width, c.height};
        drawNotice(target, picture, text, kInk, kPaper);
        OverlayBox box = noticeBox(picture, text);
        EXPECT_EQ(box.width, (16 * 8 + 4) * c.blockWidth) << c.name;
        EXPECT_EQ(box.x, picture.x + (picture.width - box.width) / 2) << c.name;
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                std::uint32_t got = pixels[static_cast<std::size_t>(y * c.width + x)];
                std::uint32_t want = kBefore;
                if (box.contains(x, y)) {
                    int fontX = (x - box.x) / c.blockWidth - 2;
                    int fontY = (y - box.y) / c.blockHeight - 2;
                    want = kPaper;
                    if (fontX >= 0 && fontY >= 0 && fontX < 16 * 8 && fontY < 8) {
                        unsigned char letter = static_cast<unsigned char>(text[fontX / 8]);
                        if (fontGlyph(letter)[static_cast<std::size_t>(fontY)] &
                            (0x80 >> (fontX % 8))) {
                            want = kInk;
                        }
                    }
                }
                if (got != want) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

// A notice wider than its window is cut at the window's edges; no notice
// draws nothing.
TEST(WindowOverlay, NoticeStaysInsideItsTarget) {
    const std::string longText(60, 'W');
    for (const std::string& text : {longText, std::string()}) {
        std::vector<std::uint32_t> pixels(320 * 240 + 16, kBefore);
        OverlayTarget target{pixels.data(), 320, 320, 240};
        drawNotice(target, pictureRect(320, 240), text, kInk, kPaper);
        for (std::size_t i = 320 * 240; i < pixels.size(); ++i) {
            ASSERT_EQ(pixels[i], kBefore) << "written past the target, text of " << text.size();
        }
        if (text.empty()) {
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kBefore),
                      static_cast<std::ptrdiff_t>(pixels.size()));
        }
    }
}

}  // namespace
}  // namespace skel
