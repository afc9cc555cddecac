// Where the window's key caps stand at every screen shape: wholly in the
// window, none over another, each beside the picture or inside the part of it
// the prompt leaves clear, and large enough to hit; only a point on a cap is
// its keys.

#include "host/sdl/key_cap_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comforts/key_caps.h"
#include "pc/font.h"

namespace skel {
namespace {

// The comparisons are strict, so boxes that only share an edge do not overlap. With a at x 0, 10
// wide, and b at x 10, the test b.x < a.x + a.width is 10 < 10 and fails.
bool overlaps(const OverlayBox& a, const OverlayBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Edges may coincide here: x + width is one past the last pixel, so a box exactly as large as the
// room still counts as inside.
bool inside(const OverlayBox& box, const OverlayBox& room) {
    return box.x >= room.x && box.y >= room.y && box.x + box.width <= room.x + room.width &&
           box.y + box.height <= room.y + room.height;
}

// A window size in pixels with the expected place of a turn's caps. The place is not compared for
// the other prompts; they are judged by whichever place the layout reports.
struct Shape {
    const char* name;
    int width;
    int height;
    CapLayout::Place place;  // where a turn's caps go
};

// Shapes wider than 4:3 expect the caps to the right, taller ones above, and exact 4:3 ones over
// the picture, so each of these three places is tried at more than one size.
const Shape kShapes[] = {
    {"full screen 1920x1080", 1920, 1080, CapLayout::Place::Right},
    {"full screen 1280x1024", 1280, 1024, CapLayout::Place::Above},
    {"4:3 window 1024x768", 1024, 768, CapLayout::Place::OverPicture},
    {"4:3 window 640x480", 640, 480, CapLayout::Place::OverPicture},
    {"smallest window 320x240", 320, 240, CapLayout::Place::OverPicture},
    {"wide window 800x500", 800, 500, CapLayout::Place::Right},
    {"tall window 640x700", 640, 700, CapLayout::Place::Above},
};

TEST(KeyCapLayout, EveryCapOfEveryPromptHasItsPlaceAtEveryShape) {
    for (const Shape& shape : kShapes) {
        PictureRect picture = pictureRect(shape.width, shape.height);
        OverlayBox pictureBox{picture.x, picture.y, picture.width, picture.height};
        for (Prompt prompt : {Prompt::Turn, Prompt::Delay, Prompt::Suit}) {
            PromptCaps caps = promptCaps(prompt, Suit::Hearts);
            CapLayout layout = keyCapLayout(picture, shape.width, shape.height, caps);
            std::string where = std::string(shape.name) + " at " + std::string(promptName(prompt));
            // This has to stop the test on a mismatch, because the loop below indexes caps.caps by
            // the layout's count.
            ASSERT_EQ(layout.caps.size(), caps.caps.size()) << where;
            if (prompt == Prompt::Turn) {
                EXPECT_EQ(layout.place, shape.place) << where;
            }
            const ScreenArea& clear = caps.clear;
            // The clear area is given in 320x200 coordinates and scaled to the picture's size in
            // the window. Multiplying comes first to keep precision, and the 1 added to the sizes
            // makes up for the division rounding down: 33 wide in a picture 1024 wide gives 33 *
            // 1024 / 320 = 105, then 106.
            OverlayBox clearBox{picture.x + clear.x * picture.width / 320,
                                picture.y + clear.y * picture.height / 200,
                                clear.width * picture.width / 320 + 1,
                                clear.height * picture.height / 200 + 1};
            for (std::size_t i = 0; i < layout.caps.size(); ++i) {
                const PlacedCap& placed = layout.caps[i];
                const OverlayBox& box = placed.box;
                // The layout must keep the prompt's order of caps, since they are matched by
                // index.
                EXPECT_EQ(placed.cap.label, caps.caps[i].label) << where;
                EXPECT_TRUE(inside(box, OverlayBox{0, 0, shape.width, shape.height}))
                    << where << ": " << placed.cap.label << " leaves the window";
                if (layout.place == CapLayout::Place::OverPicture) {
                    EXPECT_TRUE(inside(box, clearBox))
                        << where << ": " << placed.cap.label << " covers the game's drawing";
                    // Over the picture a cap may be as narrow as 12 pixels, where beside it both
                    // sides must reach 24.
                    EXPECT_GE(box.width, 12) << where;
                } else {
                    EXPECT_FALSE(overlaps(box, pictureBox))
                        << where << ": " << placed.cap.label << " on the picture";
                    EXPECT_GE(box.width, 24) << where;
                    EXPECT_GE(box.height, 24) << where;
                }
                // Comparing only with earlier caps tests each pair once and never a cap with
                // itself.
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_FALSE(overlaps(box, layout.caps[j].box))
                        << where << ": " << placed.cap.label << " over "
                        << layout.caps[j].cap.label;
                }
                // The centre must lead back to this same cap, which ties the drawn box to the keys
                // a press there stands for.
                const PlacedCap* hit =
                    keyCapAt(layout, box.x + box.width / 2, box.y + box.height / 2);
                ASSERT_NE(hit, nullptr) << where;
                EXPECT_EQ(hit->cap.label, placed.cap.label) << where;
            }
        }
    }
}

TEST(KeyCapLayout, NoCapsAtAPromptWithout) {
    for (Prompt prompt : {Prompt::Menu, Prompt::Quit, Prompt::Continue, Prompt::Rules}) {
        // At this size a turn's caps do find room, to the right of the picture, so an empty layout
        // here comes from the prompt and not from the shape.
        CapLayout layout =
            keyCapLayout(pictureRect(1920, 1080), 1920, 1080, promptCaps(prompt, Suit::Hearts));
        EXPECT_EQ(layout.place, CapLayout::Place::None) << promptName(prompt);
        EXPECT_TRUE(layout.caps.empty()) << promptName(prompt);
    }
}

TEST(KeyCapLayout, OnlyAPointOnACapIsItsKeys) {
    PictureRect picture = pictureRect(1920, 1080);
    CapLayout layout = keyCapLayout(picture, 1920, 1080, promptCaps(Prompt::Turn, Suit::Hearts));
    // The reference to the second cap below depends on this count, so a wrong one ends the test
    // here.
    ASSERT_EQ(layout.caps.size(), 4u);
    const OverlayBox& s = layout.caps[1].box;
    struct PointCase {
        const char* name;
        int x;
        int y;
        const char* want;  // "": no cap
    };
    // A box owns its pixels from x to x + width - 1, so the last pixel still hits and x + width
    // does not. The misses one pixel to the right and one above also need a gap there: a neighbour
    // touching S would answer instead.
    const PointCase cases[] = {
        {"middle of S", s.x + s.width / 2, s.y + s.height / 2, "S"},
        {"top left pixel of S", s.x, s.y, "S"},
        {"bottom right pixel of S", s.x + s.width - 1, s.y + s.height - 1, "S"},
        {"right of S", s.x + s.width, s.y, ""},
        {"just above S", s.x, s.y - 1, ""},
        {"on the picture", 900, 540, ""},
        {"the left band", 100, s.y + 5, ""},
    };
    for (const PointCase& c : cases) {
        const PlacedCap* hit = keyCapAt(layout, c.x, c.y);
        EXPECT_EQ(hit == nullptr ? "" : hit->cap.label, c.want) << c.name;
    }
}

// A cap is drawn inside its box only, an outline of ink round paper with
// the glyph in ink; a suit's cap is drawn as the suit, not as a letter.
TEST(KeyCapLayout, DrawingStaysInTheCaps) {
    const int width = 640;
    const int height = 480;
    PictureRect picture = pictureRect(width, height);
    for (Prompt prompt : {Prompt::Turn, Prompt::Suit}) {
        CapLayout layout = keyCapLayout(picture, width, height, promptCaps(prompt, Suit::Hearts));
        // The fill differs from both ink and paper, so a pixel that was never drawn can be told
        // from either.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0x123456);
        drawKeyCaps(OverlayTarget{pixels.data(), width, width, height}, layout, 0xFFFFFF, 0);
        std::size_t changed = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool onCap = keyCapAt(layout, x, y) != nullptr;
                std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
                if (!onCap) {
                    // An assertion ends the test at the first stray pixel; otherwise a bad drawing
                    // could report up to 640 * 480 = 307200 of them.
                    ASSERT_EQ(pixel, 0x123456u) << x << "," << y;
                } else {
                    // Inside a box the fill colour fails too, so a cap has to cover its whole box
                    // and leave no holes.
                    ASSERT_TRUE(pixel == 0xFFFFFFu || pixel == 0u) << x << "," << y;
                    ++changed;
                }
            }
        }
        // Without this a layout with no caps would pass, as both the pixel loop and the loop over
        // caps would have nothing to object to.
        EXPECT_GT(changed, 0u);
        // Each cap's corner is ink (its outline) and its glyph has ink inside.
        for (const PlacedCap& placed : layout.caps) {
            const OverlayBox& box = placed.box;
            EXPECT_EQ(pixels[static_cast<std::size_t>(box.y * width + box.x)], 0xFFFFFFu);
            int inkInside = 0;
            // Only the middle half each way is searched, to keep the outline from counting as the
            // glyph. In a box 24 high that is rows 6 to 17.
            for (int y = box.y + box.height / 4; y < box.y + box.height * 3 / 4; ++y) {
                for (int x = box.x + box.width / 4; x < box.x + box.width * 3 / 4; ++x) {
                    inkInside += pixels[static_cast<std::size_t>(y * width + x)] == 0xFFFFFFu;
                }
            }
            EXPECT_GT(inkInside, 0) << placed.cap.label << " shows nothing";
        }
    }
}

}  // namespace
}  // namespace skel
