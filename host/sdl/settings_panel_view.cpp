/*
 * Places and draws a scrolling list in a framed box over the picture, and turns window points back
 * into its rows. panelLayout fixes the box, the letter size and the range of rows shown; drawPanel
 * and panelRowAt both work from that layout and repeat the same row arithmetic, so a change of
 * spacing in one needs the same change in the other. The menu cap is placed and drawn apart from
 * it, from the picture and the window's width.
 */
#include "host/sdl/settings_panel_view.h"

#include <algorithm>

#include "pc/screen.h"

namespace skel {
namespace {

constexpr int kGlyph = 8;
constexpr int kColumns = 36;  // letters a row holds
constexpr std::size_t kMostShown = 16;
// As small as the key caps' least, so that a finger can hit it.
constexpr int kLeastCap = 24;

int rowHeight(const PanelLayout& layout) {
    return (kGlyph + 2) * layout.blockHeight;
}
int margin(const PanelLayout& layout) {
    return kGlyph * layout.blockWidth;
}

}  // namespace

PanelLayout panelLayout(const PictureRect& picture, std::size_t rows, std::size_t row) {
    PanelLayout layout;
    // Rounded down, but at least 1: a zero block height would make the row height zero, and
    // panelRowAt divides by it.
    layout.blockWidth = std::max(1, picture.width / Screen::kWidth);
    layout.blockHeight = std::max(1, picture.height / Screen::kHeight);
    layout.shown = std::min(rows, kMostShown);
    // The row it stands on stays inside what is shown, as near the middle as
    // the ends allow.
    std::size_t half = layout.shown / 2;
    // With 40 rows, 16 shown and half 8, row 5 gives first 0, row 20 gives 12, and row 39 gives 24
    // (31 cut to 40 - 16). When all rows fit, the difference is 0 and nothing scrolls.
    layout.first = row > half ? std::min(row - half, rows - layout.shown) : 0;
    int width = (kColumns + 2) * kGlyph * layout.blockWidth;
    // The title, a gap, the rows and a margin below.
    int height = static_cast<int>(layout.shown + 2) * rowHeight(layout) + margin(layout);
    // A box larger than the picture gets a corner outside it; the drawing is cut at the target's
    // edges.
    layout.box = OverlayBox{picture.x + (picture.width - width) / 2,
                            picture.y + (picture.height - height) / 2, width, height};
    return layout;
}

void drawPanel(OverlayTarget target, const PanelLayout& layout, const std::string& title,
               const std::vector<std::string>& rows, std::size_t row, std::uint32_t ink,
               std::uint32_t paper) {
    const OverlayBox& box = layout.box;
    int edge = layout.blockWidth;
    // The whole box in ink, then paper one block further in, leaves the frame.
    fillOverlay(target, box, ink);
    fillOverlay(target, {box.x + edge, box.y + edge, box.width - 2 * edge, box.height - 2 * edge},
                paper);
    int left = box.x + margin(layout);
    int top = box.y + layout.blockHeight * 4;
    drawOverlayText(target, left, top, title.substr(0, kColumns), layout.blockWidth,
                    layout.blockHeight, ink);
    for (std::size_t i = 0; i < layout.shown; ++i) {
        std::size_t at = layout.first + i;
        // Guards against a list that has become shorter than the one the layout was made for.
        if (at >= rows.size()) break;
        int y = top + static_cast<int>(i + 2) * rowHeight(layout);
        std::string text = rows[at].substr(0, kColumns);
        bool here = at == row;
        if (here) {
            // The bar starts one block above the letters and is ten blocks high, a full row step,
            // so neighbouring bars would touch without overlapping. panelRowAt counts rows from
            // the same edge.
            fillOverlay(target,
                        {left - layout.blockWidth, y - layout.blockHeight,
                         kColumns * kGlyph * layout.blockWidth + 2 * layout.blockWidth,
                         (kGlyph + 2) * layout.blockHeight},
                        ink);
        }
        drawOverlayText(target, left, y, text, layout.blockWidth, layout.blockHeight,
                        here ? paper : ink);
    }
}

std::optional<PanelPoint> panelRowAt(const PanelLayout& layout, int x, int y) {
    if (!layout.box.contains(x, y)) return std::nullopt;
    // The top of the first row's bar. With blocks 2 high a row is 20, so it lies 8 + 40 - 2 = 46
    // below the box's top, and offsets 46 to 65 are the first row.
    int top = layout.box.y + layout.blockHeight * 4 + 2 * rowHeight(layout) - layout.blockHeight;
    // Needed before the division, which rounds toward zero: 5 pixels above the rows, -5 / 20 would
    // give 0 and pick the first row.
    if (y < top) return std::nullopt;
    auto index = static_cast<std::size_t>((y - top) / rowHeight(layout));
    if (index >= layout.shown) return std::nullopt;
    return PanelPoint{layout.first + index, x >= layout.box.x + layout.box.width / 2};
}

std::optional<OverlayBox> panelCap(const PictureRect& picture, int windowWidth,
                                   const std::vector<OverlayBox>& taken) {
    int block = std::max(1, std::min(picture.width / Screen::kWidth, picture.height / 200));
    // Twelve blocks a side, but no less than the least cap: block 1 gives 24 instead of 12, block
    // 3 gives 36.
    int size = std::max(kLeastCap, (kGlyph + 4) * block);
    int gap = std::max(2, block * 2);
    OverlayBox cap{windowWidth - size - gap, gap, size, size};
    auto meets = [&](const OverlayBox& other) {
        // Strict comparisons: boxes that only share an edge do not meet.
        return cap.x < other.x + other.width && other.x < cap.x + cap.width &&
               cap.y < other.y + other.height && other.y < cap.y + cap.height;
    };
    if (cap.x < 0 || meets(OverlayBox{picture.x, picture.y, picture.width, picture.height})) {
        return std::nullopt;
    }
    if (std::any_of(taken.begin(), taken.end(), meets)) return std::nullopt;
    return cap;
}

void drawPanelCap(OverlayTarget target, const OverlayBox& cap, std::uint32_t ink,
                  std::uint32_t paper) {
    // Gets the block back from the cap's size: 36 gives 3. A cap held at the least size of 24
    // gives 2, even where panelCap reckoned with 1.
    int block = std::max(1, std::min(cap.width, cap.height) / (kGlyph + 4));
    fillOverlay(target, cap, ink);
    fillOverlay(target,
                {cap.x + block, cap.y + block, cap.width - 2 * block, cap.height - 2 * block},
                paper);
    // Three bars, the sign of a menu, where a cap's letter stands.
    int left = cap.x + (cap.width - kGlyph * block) / 2;
    int top = cap.y + (cap.height - kGlyph * block) / 2;
    for (int bar : {1, 4, 7}) {
        fillOverlay(target, {left + block, top + (bar - 1) * block, 6 * block, block}, ink);
    }
}

}  // namespace skel
