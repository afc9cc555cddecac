// The window's own drawing over and beside the picture: where the notice
// goes, and that drawing touches nothing outside its box (the key caps:
// key_cap_layout_test.cpp).

#include "host/sdl/window_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/font.h"
#include "tests/support/case_name.h"

namespace skel {
namespace {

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
    bool atTable = true;  // the prompt names the table's quiet part
    int size = 1;
};

void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.name;
}

class NoticePlace : public ::testing::TestWithParam<NoticeCase> {};

// A part of the screen without text, as a prompt at the table names it.
constexpr ScreenArea kQuiet{0, 64, 320, 48};

bool overlaps(const OverlayBox& box, const PictureRect& picture) {
    return box.x < picture.x + picture.width && picture.x < box.x + box.width &&
           box.y < picture.y + picture.height && picture.y < box.y + box.height;
}

// The notice stands where the window has room for it, inside the window, off
// the picture unless no band beside or below it holds its words, and then in
// the part without text; its letters are never smaller than the game's own on
// screen; it is a paper box with its lines in the machine's font, each font
// pixel a block, and nothing around the box changes.
TEST_P(NoticePlace, WhereThereIsRoomInTheFontAndNothingElse) {
    const NoticeCase& c = GetParam();
    PictureRect picture = pictureRect(c.width, c.height);
    ScreenArea quiet = c.atTable ? kQuiet : ScreenArea{};
    NoticeLayout layout = noticeLayout(picture, c.width, c.height, c.text, quiet, c.size);
    EXPECT_EQ(layout.place, c.place);
    EXPECT_EQ(layout.blockWidth, c.blockWidth);
    EXPECT_EQ(layout.blockHeight, c.blockHeight);
    EXPECT_GE(layout.blockWidth * 320, picture.width) << "narrower than the game's letters";
    EXPECT_GE(layout.blockHeight * 200, picture.height) << "lower than the game's letters";
    ASSERT_EQ(layout.lines.size(), c.lines);
    const OverlayBox& box = layout.box;
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, c.width);
    EXPECT_LE(box.y + box.height, c.height);
    EXPECT_EQ(overlaps(box, picture), c.place == NoticeLayout::Place::OverPicture);
    if (c.place == NoticeLayout::Place::OverPicture && c.atTable) {
        EXPECT_GE((box.y - picture.y) * 200, quiet.y * picture.height) << "over the hand";
        EXPECT_LE((box.y + box.height - picture.y) * 200, (quiet.y + quiet.height) * picture.height)
            << "over the line under the hand";
    } else if (c.place == NoticeLayout::Place::OverPicture) {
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
        // 1280x960 leaves 32 pixels below, too few for letters of 4x5.
        NoticeCase{"full screen 1280x1024", 1280, 1024, "Sound: refused card", Place::OverPicture,
                   4, 5, 1},
        NoticeCase{"full screen 1280x1024, the largest size", 1280, 1024, "Sound: refused card",
                   Place::OverPicture, 8, 10, 1, true, 3},
        NoticeCase{"a tall window", 640, 800, "Screenshot saved", Place::Below, 2, 3, 1},
        NoticeCase{"a tall window, wrapped below", 640, 800,
                   "No speech: playing on without it and more words besides", Place::Below, 2, 3,
                   2},
        // 240 pixels left of the picture hold 5 letters of 5x6: "computer"
        // goes over the picture, in the letters of the other notices.
        NoticeCase{"wide screen 1920x1080", 1920, 1080, "Sound: the computer goes out",
                   Place::OverPicture, 5, 6, 1},
        NoticeCase{"wider screen 2560x1080", 2560, 1080, "Screenshot saved", Place::Left, 5, 6, 2},
        NoticeCase{"wider screen 2560x1080, size 2", 2560, 1080, "Screenshot saved",
                   Place::OverPicture, 7, 9, 1, true, 2},
        NoticeCase{"window of scale 2", 640, 480, "Sound: the computer wins", Place::OverPicture, 2,
                   3, 1},
        NoticeCase{"window of scale 2, away from the table", 640, 480, "Sound: the computer wins",
                   Place::OverPicture, 2, 3, 1, false},
        NoticeCase{"smallest window", 320, 240, "Screenshot saved", Place::OverPicture, 1, 2, 1},
        NoticeCase{"smallest window, a notice wider than the picture", 320, 240,
                   "No speech: playing on without it and more words besides", Place::OverPicture, 1,
                   2, 2}),
    testing::CaseNamed{});

// One size for all notices at a window size and caption size, whatever they
// say and wherever they stand; a larger caption size never makes smaller
// letters.
TEST(WindowOverlay, EveryNoticeHasTheSameLetters) {
    const std::vector<std::string> texts = {"Sound: refused card", "Sound: the computer goes out",
                                            "Screenshot saved", "No speech: playing on without it"};
    for (auto [width, height] : {std::pair{1280, 1024},
                                 {1920, 1080},
                                 {2560, 1080},
                                 {640, 480},
                                 {800, 600},
                                 {1024, 768},
                                 {640, 800}}) {
        PictureRect picture = pictureRect(width, height);
        int lastWidth = 0;
        int lastHeight = 0;
        for (int size = 1; size <= 3; ++size) {
            NoticeLayout first = noticeLayout(picture, width, height, texts[0], kQuiet, size);
            for (const std::string& text : texts) {
                for (ScreenArea quiet : {kQuiet, ScreenArea{}}) {
                    NoticeLayout layout = noticeLayout(picture, width, height, text, quiet, size);
                    EXPECT_EQ(layout.blockWidth, first.blockWidth)
                        << width << "x" << height << text;
                    EXPECT_EQ(layout.blockHeight, first.blockHeight)
                        << width << "x" << height << text;
                }
            }
            EXPECT_GE(first.blockWidth, lastWidth) << width << "x" << height << " size " << size;
            EXPECT_GT(first.blockHeight, lastHeight) << width << "x" << height << " size " << size;
            lastWidth = first.blockWidth;
            lastHeight = first.blockHeight;
        }
    }
}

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
