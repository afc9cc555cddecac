// The window's own drawing over and beside the picture: where the notice and
// the key caps go, which window points are a key, and that drawing touches
// nothing outside its boxes.

#include "host/sdl/window_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/font.h"
#include "tests/support/case_name.h"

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

struct NoticeCase {
    std::string name;
    int width;
    int height;
    std::string text;
    NoticeLayout::Place place;
    int blockWidth;
    int blockHeight;
    std::size_t lines;
};

void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.name;
}

class NoticePlace : public ::testing::TestWithParam<NoticeCase> {};

bool overlaps(const OverlayBox& box, const PictureRect& picture) {
    return box.x < picture.x + picture.width && picture.x < box.x + box.width &&
           box.y < picture.y + picture.height && picture.y < box.y + box.height;
}

// The notice stands where the window has room for it, inside the window, off
// the picture unless there is no room beside or below it; it is a paper box
// with its lines in the machine's font, each font pixel a block, and nothing
// around the box changes.
TEST_P(NoticePlace, WhereThereIsRoomInTheFontAndNothingElse) {
    const NoticeCase& c = GetParam();
    PictureRect picture = pictureRect(c.width, c.height);
    NoticeLayout layout = noticeLayout(picture, c.width, c.height, c.text);
    EXPECT_EQ(layout.place, c.place);
    EXPECT_EQ(layout.blockWidth, c.blockWidth);
    EXPECT_EQ(layout.blockHeight, c.blockHeight);
    ASSERT_EQ(layout.lines.size(), c.lines);
    const OverlayBox& box = layout.box;
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, c.width);
    EXPECT_LE(box.y + box.height, c.height);
    EXPECT_EQ(overlaps(box, picture), c.place == NoticeLayout::Place::OverPicture);
    if (c.place == NoticeLayout::Place::OverPicture) {
        // The last 8 of the picture's 200 lines.
        EXPECT_LE((box.y + box.height - picture.y) * 200, picture.height * 192)
            << "over the message line";
    }
    std::string joined;
    for (const std::string& line : layout.lines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, c.text) << "a word was lost or cut";

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width * c.height), kBefore);
    drawNotice(OverlayTarget{pixels.data(), c.width, c.width, c.height}, layout, kInk, kPaper);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            std::uint32_t want = kBefore;
            if (box.contains(x, y)) {
                want = kPaper;
                int fontX = (x - box.x) / c.blockWidth - 2;
                int row = (y - box.y) / c.blockHeight - 2;
                std::size_t line = row >= 0 ? static_cast<std::size_t>(row / 10) : 0;
                int fontY = row - static_cast<int>(line) * 10;
                if (fontX >= 0 && row >= 0 && fontY < 8 && line < layout.lines.size() &&
                    static_cast<std::size_t>(fontX / 8) < layout.lines[line].size()) {
                    auto letter = static_cast<unsigned char>(layout.lines[line][fontX / 8]);
                    if (fontGlyph(letter)[static_cast<std::size_t>(fontY)] &
                        (0x80 >> (fontX % 8))) {
                        want = kInk;
                    }
                }
            }
            if (pixels[static_cast<std::size_t>(y * c.width + x)] != want) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

using Place = NoticeLayout::Place;
INSTANTIATE_TEST_SUITE_P(
    Windows, NoticePlace,
    ::testing::Values(
        // 1280x960 leaves 32 pixels below: letters of 2 fit there, not of 4.
        NoticeCase{"full screen 1280x1024", 1280, 1024, "Sound: refused card", Place::Below, 2, 2,
                   1},
        NoticeCase{"a tall window", 640, 800, "Screenshot saved", Place::Below, 2, 2, 1},
        // 240 pixels left of the picture: the words wrapped in letters of 3.
        NoticeCase{"wide screen 1920x1080", 1920, 1080, "Sound: the computer goes out", Place::Left,
                   3, 3, 4},
        NoticeCase{"wider screen 2560x1080", 2560, 1080, "Screenshot saved", Place::Left, 4, 5, 1},
        NoticeCase{"window of scale 2", 640, 480, "Sound: the computer wins", Place::OverPicture, 2,
                   2, 1},
        NoticeCase{"smallest window", 320, 240, "Screenshot saved", Place::OverPicture, 1, 1, 1},
        NoticeCase{"smallest window, a notice wider than the picture", 320, 240,
                   "No speech: playing on without it and more words besides", Place::OverPicture, 1,
                   1, 2}),
    testing::CaseNamed{});

// A notice wider than its window is cut at the window's edges; no notice
// draws nothing.
TEST(WindowOverlay, NoticeStaysInsideItsTarget) {
    const std::string longText(60, 'W');
    for (const std::string& text : {longText, std::string()}) {
        std::vector<std::uint32_t> pixels(320 * 240 + 16, kBefore);
        OverlayTarget target{pixels.data(), 320, 320, 240};
        drawNotice(target, noticeLayout(pictureRect(320, 240), 320, 240, text), kInk, kPaper);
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
