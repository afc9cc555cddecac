#include "window_overlay.h"

#include <algorithm>

#include "font.h"
#include "screen.h"

namespace skel {
namespace {

constexpr int kGlyph = 8;
// The space around a notice's text and a cap's letter, in letter pixels.
constexpr int kMargin = 2;
constexpr char kBandKeyLetters[] = {'S', 'P', 'H'};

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

OverlayBox noticeBox(const PictureRect& picture, std::string_view text) {
    Block block = blockOf(picture);
    int width = (static_cast<int>(text.size()) * kGlyph + 2 * kMargin) * block.width;
    int height = (kGlyph + 2 * kMargin) * block.height;
    return OverlayBox{picture.x + (picture.width - width) / 2, picture.y + kGlyph * block.height,
                      width, height};
}

void drawNotice(OverlayTarget target, const PictureRect& picture, std::string_view text,
                std::uint32_t ink, std::uint32_t paper) {
    if (text.empty()) return;
    Block block = blockOf(picture);
    OverlayBox box = noticeBox(picture, text);
    fill(target, box.x, box.y, box.width, box.height, paper);
    drawText(target, box.x + kMargin * block.width, box.y + kMargin * block.height, text, block,
             ink);
}

std::vector<BandKey> bandKeys(const PictureRect& picture, int windowWidth) {
    Block block = blockOf(picture);
    int width = (kGlyph + 2 * kMargin) * block.width;
    int height = (kGlyph + 2 * kMargin) * block.height;
    int gap = kGlyph * block.height;
    int band = windowWidth - picture.x - picture.width;
    if (band < width + 2 * kMargin * block.width) return {};
    int count = static_cast<int>(sizeof kBandKeyLetters);
    int top = picture.y + (picture.height - count * height - (count - 1) * gap) / 2;
    int left = picture.x + picture.width + (band - width) / 2;
    std::vector<BandKey> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        keys.push_back(
            BandKey{kBandKeyLetters[i], OverlayBox{left, top + i * (height + gap), width, height}});
    }
    return keys;
}

// A cap is an outline in the ink with the letter inside, so it reads as a
// key and not as part of the game.
void drawBandKeys(OverlayTarget target, const std::vector<BandKey>& keys, std::uint32_t ink,
                  std::uint32_t paper) {
    for (const BandKey& key : keys) {
        const OverlayBox& box = key.box;
        int edgeX = std::max(1, box.width / (kGlyph + 2 * kMargin) / 2);
        int edgeY = std::max(1, box.height / (kGlyph + 2 * kMargin) / 2);
        fill(target, box.x, box.y, box.width, box.height, ink);
        fill(target, box.x + edgeX, box.y + edgeY, box.width - 2 * edgeX, box.height - 2 * edgeY,
             paper);
        Block block{box.width / (kGlyph + 2 * kMargin), box.height / (kGlyph + 2 * kMargin)};
        drawText(target, box.x + kMargin * block.width, box.y + kMargin * block.height,
                 std::string_view(&key.key, 1), block, ink);
    }
}

std::optional<char> bandKeyAt(const std::vector<BandKey>& keys, int x, int y) {
    for (const BandKey& key : keys) {
        if (key.box.contains(x, y)) return key.key;
    }
    return std::nullopt;
}

}  // namespace skel
