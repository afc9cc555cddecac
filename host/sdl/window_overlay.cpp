/*
 * Places and paints notices, and lends its box and letter drawing to the window's other overlays.
 * noticeLayout wraps the text for one place after another until its box fits, and returns the
 * lines with their position and letter size; drawNotice paints them without measuring again, so
 * its margins and line step must agree with textWidth and textHeight. All the painting goes
 * through fill, which cuts at the target's edges, so callers may pass boxes that reach outside.
 */
#include "host/sdl/window_overlay.h"

#include <algorithm>
#include <string>
#include <utility>

#include "host/settings.h"
#include "pc/font.h"
#include "pc/screen.h"

namespace skel {
namespace {

constexpr int kGlyph = 8;
// The space around a notice's text, in letter pixels.
constexpr int kMargin = 2;

struct Block {
    int width = 1;
    int height = 1;
};

void fill(OverlayTarget target, int x, int y, int width, int height, std::uint32_t colour) {
    int left = std::max(0, x);
    int top = std::max(0, y);
    int right = std::min(target.width, x + width);
    int bottom = std::min(target.height, y + height);
    // A box wholly outside, or without area, ends here, before a pointer is formed from edges that
    // have crossed.
    if (right <= left || bottom <= top) return;
    for (int row = top; row < bottom; ++row) {
        // The pitch counts pixels, not bytes, since it is added to a 32-bit pointer.
        std::fill(target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch + left,
                  target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch + right, colour);
    }
}

void drawText(OverlayTarget target, int x, int y, std::string_view text, Block block,
              std::uint32_t ink) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps character codes above 127 from turning negative where char is signed.
        const GlyphRows& rows = fontGlyph(static_cast<unsigned char>(text[i]));
        int left = x + static_cast<int>(i) * kGlyph * block.width;
        for (int row = 0; row < kGlyph; ++row) {
            for (int column = 0; column < kGlyph; ++column) {
                // The highest bit is the leftmost pixel. Clear bits are skipped, so whatever was
                // painted before shows between the strokes.
                if ((rows[static_cast<std::size_t>(row)] & (0x80 >> column)) == 0) continue;
                fill(target, left + column * block.width, y + row * block.height, block.width,
                     block.height, ink);
            }
        }
    }
}

}  // namespace

namespace {

// Lines of at most width characters, broken between words; a word longer
// than a line is cut.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    // Width must be at least 1 for a text with words: at 0 the cutting loop below would never
    // shorten its word. noticeLayout sees to that on each call.
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        std::string_view word = text.substr(at, end == std::string_view::npos ? end : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        // Leading, trailing and repeated spaces give empty words; skipping them leaves single
        // spaces between words.
        if (word.empty()) continue;
        // The 1 is the joining space: at width 10, "hello" and "world" would need 11, so the
        // second starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        // At width 4, "abcdefghij" gives the lines "abcd" and "efgh"; "ij" stays as the start of
        // the next line, and later words may join it.
        while (word.size() > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.emplace_back(word.substr(0, width));
            word.remove_prefix(width);
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A line's rows are the font's 8, with 2 between lines and the margin around.
int textHeight(std::size_t lines) {
    // Three lines take 3 * 10 - 2 + 4 = 32 letter pixels: the last line has no gap after it, and
    // the margin counts above and below.
    return static_cast<int>(lines) * (kGlyph + 2) - 2 + 2 * kMargin;
}

int textWidth(const std::vector<std::string>& lines) {
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    return static_cast<int>(longest) * kGlyph + 2 * kMargin;
}

// A notice's letter pixel: the picture's screen pixel rounded up, half as
// large again for each step of the size above 1.
Block noticeBlock(const PictureRect& picture, int size) {
    auto roundedUp = [size](int length, int pixels) {
        // Scales by (size + 1) / 2 in whole numbers, rounding up only once. For 320 screen pixels
        // shown 500 wide, size 1 gives 1000 / 640, so 2, and size 2 gives 1500 / 640, so 3.
        int scaled = length * (size + 1);
        int per = 2 * pixels;
        return std::max(1, (scaled + per - 1) / per);
    };
    return Block{roundedUp(picture.width, Screen::kWidth),
                 roundedUp(picture.height, Screen::kHeight)};
}

std::size_t longestWord(std::string_view text) {
    std::size_t longest = 0;
    for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
        // After the last word find returns npos, which min turns into the text's end; the step to
        // end + 1 then finishes the loop.
        end = std::min(text.find(' ', at), text.size());
        longest = std::max(longest, end - at);
    }
    return longest;
}

// How many letters a line of a box width window pixels wide holds.
int columnsIn(int width, Block block) {
    // The inverse of textWidth, rounded down: 340 window pixels with blocks 2 wide are 170 letter
    // pixels, less 4 of margin, so 20 letters. A band too narrow for one letter gives 0 or less.
    return (width / block.width - 2 * kMargin) / kGlyph;
}

NoticeLayout laidOut(NoticeLayout::Place place, Block block, std::vector<std::string> lines) {
    NoticeLayout layout;
    layout.place = place;
    layout.blockWidth = block.width;
    layout.blockHeight = block.height;
    // Measured before the lines are moved into the layout. The box's x and y stay 0 for
    // noticeLayout to set.
    layout.box.width = textWidth(lines) * block.width;
    layout.box.height = textHeight(lines.size()) * block.height;
    layout.lines = std::move(lines);
    return layout;
}

}  // namespace

NoticeLayout noticeLayout(const PictureRect& picture, int windowWidth, int windowHeight,
                          std::string_view text, const ScreenArea& quiet, int size) {
    // An empty text, or one of spaces alone, gets Place::None, which drawNotice skips. Past this
    // point the longest word has at least one letter, so a band that passes the test against it
    // has at least one column.
    if (wrapped(text, text.size()).empty()) return NoticeLayout{};
    Block block = noticeBlock(picture, std::clamp(size, 1, Settings::kCaptionSizes));
    auto word = static_cast<int>(longestWord(text));
    // A word is never cut in a band: the notice goes where its words fit.
    int belowTop = picture.y + picture.height;
    int below = windowHeight - belowTop;
    if (int columns = columnsIn(windowWidth, block); columns >= word) {
        NoticeLayout layout = laidOut(NoticeLayout::Place::Below, block,
                                      wrapped(text, static_cast<std::size_t>(columns)));
        // Wrapping to the width may still make too many lines for the band's height; the layout is
        // then dropped and the text wrapped afresh for the next place.
        if (layout.box.height <= below) {
            // The columns came from the window's width, so the box is no wider than the window and
            // the clamp's upper bound is not below 0.
            layout.box.x = std::clamp(picture.x + (picture.width - layout.box.width) / 2, 0,
                                      windowWidth - layout.box.width);
            layout.box.y = belowTop + (below - layout.box.height) / 2;
            return layout;
        }
    }
    // The picture's left edge is also the width of the band beside it.
    int left = picture.x;
    if (int columns = columnsIn(left, block); columns >= word) {
        NoticeLayout layout = laidOut(NoticeLayout::Place::Left, block,
                                      wrapped(text, static_cast<std::size_t>(columns)));
        if (layout.box.height <= picture.height) {
            layout.box.x = (left - layout.box.width) / 2;
            // Level with the picture's bottom edge.
            layout.box.y = picture.y + picture.height - layout.box.height;
            return layout;
        }
    }
    // Over the picture: the quiet part in window pixels, or the picture's
    // width above the message line.
    int messageLine = (kGlyph * picture.height + Screen::kHeight - 1) / Screen::kHeight;
    OverlayBox area{picture.x, picture.y, picture.width, picture.height - messageLine};
    if (quiet.width > 0 && quiet.height > 0) {
        area.x = picture.x + quiet.x * picture.width / Screen::kWidth;
        area.y = picture.y + quiet.y * picture.height / Screen::kHeight;
        // Scales the right edge and subtracts the left, instead of scaling the width, so that
        // rounding does not shift the edge. At a scale of 1.5, x 1 and width 1 reach from 1 to 3,
        // two pixels, where the width alone would give 1.
        area.width = (quiet.x + quiet.width) * picture.width / Screen::kWidth + picture.x - area.x;
        area.height =
            (quiet.y + quiet.height) * picture.height / Screen::kHeight + picture.y - area.y;
    }
    // The last place takes any text: words too long for the area are cut here, and at least one
    // column keeps wrapped from looping without end.
    int columns = std::max(1, columnsIn(area.width, block));
    NoticeLayout layout = laidOut(NoticeLayout::Place::OverPicture, block,
                                  wrapped(text, static_cast<std::size_t>(columns)));
    // With the one-column minimum the box can be wider than the window; the inner max keeps the
    // clamp's bounds in order, and the box then starts at 0.
    layout.box.x = std::clamp(area.x + (area.width - layout.box.width) / 2, 0,
                              std::max(0, windowWidth - layout.box.width));
    if (quiet.width > 0 && quiet.height > 0) {
        // In the middle of the quiet part; one taller than it keeps to the
        // part's top.
        layout.box.y = area.y + std::max(0, (area.height - layout.box.height) / 2);
    } else {
        // Its bottom on the message line's top, which stays readable.
        layout.box.y = std::max(0, area.y + area.height - layout.box.height);
    }
    return layout;
}

void drawNotice(OverlayTarget target, const NoticeLayout& layout, std::uint32_t ink,
                std::uint32_t paper) {
    if (layout.place == NoticeLayout::Place::None) return;
    const OverlayBox& box = layout.box;
    Block block{layout.blockWidth, layout.blockHeight};
    fill(target, box.x, box.y, box.width, box.height, paper);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // Lines start 2, 12, 22 and so on letter pixels below the box's top, the spacing
        // textHeight counts on.
        int y = box.y + (kMargin + static_cast<int>(i) * (kGlyph + 2)) * block.height;
        drawText(target, box.x + kMargin * block.width, y, layout.lines[i], block, ink);
    }
}

void fillOverlay(OverlayTarget target, const OverlayBox& box, std::uint32_t colour) {
    fill(target, box.x, box.y, box.width, box.height, colour);
}

void drawOverlayText(OverlayTarget target, int x, int y, std::string_view text, int blockWidth,
                     int blockHeight, std::uint32_t ink) {
    drawText(target, x, y, text, Block{blockWidth, blockHeight}, ink);
}

}  // namespace skel
