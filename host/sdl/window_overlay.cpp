#include "host/sdl/window_overlay.h"

#include <algorithm>
#include <string>
#include <utility>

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

// A letter pixel is as large as a screen pixel of the picture, whole.
Block blockOf(const PictureRect& picture) {
    return Block{std::max(1, picture.width / Screen::kWidth),
                 std::max(1, picture.height / Screen::kHeight)};
}

void fill(OverlayTarget target, int x, int y, int width, int height, std::uint32_t colour) {
    int left = std::max(0, x);
    int top = std::max(0, y);
    int right = std::min(target.width, x + width);
    int bottom = std::min(target.height, y + height);
    if (right <= left || bottom <= top) return;
    for (int row = top; row < bottom; ++row) {
        std::fill(target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch + left,
                  target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch + right, colour);
    }
}

void drawText(OverlayTarget target, int x, int y, std::string_view text, Block block,
              std::uint32_t ink) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const GlyphRows& rows = fontGlyph(static_cast<unsigned char>(text[i]));
        int left = x + static_cast<int>(i) * kGlyph * block.width;
        for (int row = 0; row < kGlyph; ++row) {
            for (int column = 0; column < kGlyph; ++column) {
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
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        std::string_view word = text.substr(at, end == std::string_view::npos ? end : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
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
    return static_cast<int>(lines) * (kGlyph + 2) - 2 + 2 * kMargin;
}

int textWidth(const std::vector<std::string>& lines) {
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    return static_cast<int>(longest) * kGlyph + 2 * kMargin;
}

// The letter sizes to try in a band: the picture's, then smaller square ones
// down to two window pixels (or the picture's, when that is smaller).
std::vector<Block> bandBlocks(Block picture) {
    std::vector<Block> blocks = {picture};
    int smallest = std::min({2, picture.width, picture.height});
    for (int size = std::min(picture.width, picture.height); size >= smallest; --size) {
        if (size != picture.width || size != picture.height) blocks.push_back(Block{size, size});
    }
    return blocks;
}

NoticeLayout laidOut(NoticeLayout::Place place, Block block, std::vector<std::string> lines) {
    NoticeLayout layout;
    layout.place = place;
    layout.blockWidth = block.width;
    layout.blockHeight = block.height;
    layout.box.width = textWidth(lines) * block.width;
    layout.box.height = textHeight(lines.size()) * block.height;
    layout.lines = std::move(lines);
    return layout;
}

}  // namespace

NoticeLayout noticeLayout(const PictureRect& picture, int windowWidth, int windowHeight,
                          std::string_view text) {
    std::vector<std::string> oneLine = wrapped(text, text.size());
    if (oneLine.empty()) return NoticeLayout{};
    Block pictureBlock = blockOf(picture);
    int belowTop = picture.y + picture.height;
    int below = windowHeight - belowTop;
    for (Block block : bandBlocks(pictureBlock)) {
        NoticeLayout layout = laidOut(NoticeLayout::Place::Below, block, oneLine);
        if (layout.box.height > below || layout.box.width > windowWidth) continue;
        layout.box.x = std::clamp(picture.x + (picture.width - layout.box.width) / 2, 0,
                                  windowWidth - layout.box.width);
        layout.box.y = belowTop + (below - layout.box.height) / 2;
        return layout;
    }
    int left = picture.x;
    std::size_t longestWord = 0;
    for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
        end = std::min(text.find(' ', at), text.size());
        longestWord = std::max(longestWord, end - at);
    }
    for (Block block : bandBlocks(pictureBlock)) {
        // A word is never cut in the band: it takes smaller letters.
        int columns = (left / block.width - 2 * kMargin) / kGlyph;
        if (columns < static_cast<int>(longestWord)) continue;
        std::vector<std::string> lines = wrapped(text, static_cast<std::size_t>(columns));
        NoticeLayout layout = laidOut(NoticeLayout::Place::Left, block, lines);
        if (layout.box.width > left || layout.box.height > picture.height) continue;
        layout.box.x = (left - layout.box.width) / 2;
        layout.box.y = picture.y + picture.height - layout.box.height;
        return layout;
    }
    int columns = std::max(1, (picture.width / pictureBlock.width - 2 * kMargin) / kGlyph);
    NoticeLayout layout = laidOut(NoticeLayout::Place::OverPicture, pictureBlock,
                                  wrapped(text, static_cast<std::size_t>(columns)));
    // Its bottom on the message line's top, which stays readable.
    layout.box.x = picture.x + (picture.width - layout.box.width) / 2;
    int messageLine = (kGlyph * picture.height + Screen::kHeight - 1) / Screen::kHeight;
    layout.box.y = picture.y + picture.height - messageLine - layout.box.height;
    return layout;
}

void drawNotice(OverlayTarget target, const NoticeLayout& layout, std::uint32_t ink,
                std::uint32_t paper) {
    if (layout.place == NoticeLayout::Place::None) return;
    const OverlayBox& box = layout.box;
    Block block{layout.blockWidth, layout.blockHeight};
    fill(target, box.x, box.y, box.width, box.height, paper);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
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
