/*
 * Places and draws the key caps a prompt offers, finds the cap under a point, and draws a choice
 * box over the picture. keyCapLayout tries the free bands around the picture, then the clear area
 * inside it; gridIn finds a shape that fits and placed turns it into window boxes. Drawing and hit
 * testing both take that finished layout, so a cap answers where it is seen. Glyphs are 8 rows of
 * bits, painted bit by bit through fillBox, which does the clipping.
 */
#include "host/sdl/key_cap_layout.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "pc/font.h"
#include "pc/screen.h"

namespace skel {
namespace {

constexpr int kGlyph = 8;
// A cap is its glyph with this many glyph pixels around it.
constexpr int kMargin = 2;
constexpr int kCapPixels = kGlyph + 2 * kMargin;
// The smallest cap a band takes, in window pixels: a target a pointer hits.
constexpr int kSmallestBandCap = 24;

// The window pixels one glyph pixel covers. The sides may differ: on a 320x200 screen a 1600x1200
// picture gives 5x6, so caps match the stretch of the picture's own pixels.
struct Block {
    int width = 1;
    int height = 1;
};

// The suits drawn for the suit choice's caps: the font has no suits.
struct SuitArt {
    std::string_view name;
    std::array<std::string_view, kGlyph> rows;
};
constexpr std::array<SuitArt, 4> kSuitArt = {{
    {"Spades",
     {"...#....", "..###...", ".#####..", "#######.", "#######.", ".#.#.#..", "...#....",
      "..###..."}},
    {"Hearts",
     {".##.##..", "#######.", "#######.", "#######.", ".#####..", "..###...", "...#....",
      "........"}},
    {"Diamonds",
     {"...#....", "..###...", ".#####..", "#######.", ".#####..", "..###...", "...#....",
      "........"}},
    {"Clubs",
     {"..###...", "..###...", "##.#.##.", "#######.", "##.#.##.", "...#....", "..###...",
      "........"}},
}};

// The glyph of a cap's label: a suit's drawing, or its first character in the
// machine's font.
GlyphRows glyphOf(const std::string& label) {
    for (const SuitArt& art : kSuitArt) {
        if (label != art.name) continue;
        GlyphRows rows{};
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (std::size_t column = 0; column < kGlyph; ++column) {
                if (art.rows[row][column] == '#') {
                    // The leftmost column goes to the top bit, the order the drawing loops test:
                    // "...#...." becomes 0x10.
                    rows[row] = static_cast<std::uint8_t>(rows[row] | (0x80 >> column));
                }
            }
        }
        return rows;
    }
    // An empty label is drawn as a blank, and the cast keeps character codes above 127 from
    // turning negative.
    return fontGlyph(label.empty() ? ' ' : static_cast<unsigned char>(label[0]));
}

// Columns and rows of count caps of width x height, gap apart, in a room of
// roomWidth x roomHeight: the fewest columns that fit (a column first), or,
// across, the fewest rows (a row first).
struct Grid {
    int columns = 0;
    int rows = 0;
};
std::optional<Grid> gridIn(int count, int width, int height, int gap, int roomWidth, int roomHeight,
                           bool across) {
    // Each step adds a line and so shortens the lines. Too many lines for the room ends the
    // search, while lines that are too long try again. Five 24x24 caps with gap 8 in a 60x100
    // room, not across: one column is 152 tall, two columns of three are 56x88 and fit.
    for (int lines = 1; lines <= count; ++lines) {
        int others = (count + lines - 1) / lines;
        Grid grid = across ? Grid{others, lines} : Grid{lines, others};
        if (grid.columns * width + (grid.columns - 1) * gap > roomWidth) {
            if (across) continue;
            return std::nullopt;
        }
        if (grid.rows * height + (grid.rows - 1) * gap > roomHeight) {
            if (across) return std::nullopt;
            continue;
        }
        return grid;
    }
    return std::nullopt;
}

struct Room {
    CapLayout::Place place;
    OverlayBox box;
    bool across;
};

// The caps in the grid, centred on the point (centreX, centreY) and kept in
// the room.
CapLayout placed(const Room& room, const PromptCaps& caps, Block block, int gap, Grid grid,
                 int centreX, int centreY) {
    int width = kCapPixels * block.width;
    int height = kCapPixels * block.height;
    int allWidth = grid.columns * width + (grid.columns - 1) * gap;
    int allHeight = grid.rows * height + (grid.rows - 1) * gap;
    int left =
        std::clamp(centreX - allWidth / 2, room.box.x, room.box.x + room.box.width - allWidth);
    int top =
        std::clamp(centreY - allHeight / 2, room.box.y, room.box.y + room.box.height - allHeight);
    CapLayout layout;
    layout.place = room.place;
    for (std::size_t i = 0; i < caps.caps.size(); ++i) {
        int index = static_cast<int>(i);
        // Across, caps fill row by row; otherwise column by column. In a grid of 2 columns and 3
        // rows filled downwards, index 4 (the fifth cap) lands in column 1, row 1.
        int column = room.across ? index % grid.columns : index / grid.rows;
        int row = room.across ? index / grid.columns : index % grid.rows;
        layout.caps.push_back(PlacedCap{
            caps.caps[i],
            OverlayBox{left + column * (width + gap), top + row * (height + gap), width, height}});
    }
    return layout;
}

Block pictureBlock(const PictureRect& picture) {
    return Block{std::max(1, picture.width / Screen::kWidth),
                 std::max(1, picture.height / Screen::kHeight)};
}

// Clips to the target, so callers may pass boxes that hang over an edge: x -4 with width 10 fills
// columns 0 to 5. A box wholly outside, or with no size left, fills nothing.
void fillBox(OverlayTarget target, int x, int y, int width, int height, std::uint32_t colour) {
    int left = std::max(0, x);
    int top = std::max(0, y);
    int right = std::min(target.width, x + width);
    int bottom = std::min(target.height, y + height);
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* line = target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch;
        std::fill(line + left, line + std::max(left, right), colour);
    }
}

}  // namespace

// The bands are tried in the order listed, each from the largest cap down, and the first that
// holds all the caps wins even if a later one could show them larger. No caps or an empty picture
// gives an empty layout.
CapLayout keyCapLayout(const PictureRect& picture, int windowWidth, int windowHeight,
                       const PromptCaps& caps) {
    if (caps.caps.empty() || picture.width <= 0 || picture.height <= 0) return CapLayout{};
    int count = static_cast<int>(caps.caps.size());
    Block own = pictureBlock(picture);
    int right = picture.x + picture.width;
    int bottom = picture.y + picture.height;
    const Room bands[] = {
        {CapLayout::Place::Right, {right, picture.y, windowWidth - right, picture.height}, false},
        {CapLayout::Place::Left, {0, picture.y, picture.x, picture.height}, false},
        {CapLayout::Place::Above, {0, 0, windowWidth, picture.y}, true},
        {CapLayout::Place::Below, {0, bottom, windowWidth, windowHeight - bottom}, true},
    };
    for (const Room& band : bands) {
        for (int size = std::min(own.width, own.height); size >= 2; --size) {
            // The first try keeps the picture's pixel shape and the smaller ones are square: from
            // 5x6 it goes to 4x4, 3x3, 2x2.
            Block block = size == std::min(own.width, own.height) ? own : Block{size, size};
            if (kCapPixels * std::min(block.width, block.height) < kSmallestBandCap) break;
            int margin = kMargin * block.width;
            int gap = 2 * kMargin * block.width;
            Room inner{band.place,
                       {band.box.x + margin, band.box.y + margin, band.box.width - 2 * margin,
                        band.box.height - 2 * margin},
                       band.across};
            std::optional<Grid> grid =
                gridIn(count, kCapPixels * block.width, kCapPixels * block.height, gap,
                       inner.box.width, inner.box.height, band.across);
            if (!grid) continue;
            // Across, the caps stand under (or over) the picture's middle;
            // in a column, beside it.
            return placed(
                inner, caps, block, gap, *grid,
                band.across ? picture.x + picture.width / 2 : inner.box.x + inner.box.width / 2,
                band.across ? inner.box.y + inner.box.height / 2 : picture.y + picture.height / 2);
        }
    }
    // The clear part of the picture in window pixels.
    auto toWindowX = [&](int x) { return picture.x + x * picture.width / Screen::kWidth; };
    auto toWindowY = [&](int y) { return picture.y + y * picture.height / Screen::kHeight; };
    const ScreenArea& clear = caps.clear;
    // Both edges are converted and then subtracted, as scaling the width alone would round
    // differently: x 3, width 3 in a picture 500 wide gives 4 to 9, so 5, not 4.
    Room over{CapLayout::Place::OverPicture,
              {toWindowX(clear.x), toWindowY(clear.y),
               toWindowX(clear.x + clear.width) - toWindowX(clear.x),
               toWindowY(clear.y + clear.height) - toWindowY(clear.y)},
              false};
    // Over the picture the caps may shrink to one window pixel per glyph pixel, below the size a
    // band accepts, and stand one glyph pixel apart instead of four.
    for (int size = std::min(own.width, own.height); size >= 1; --size) {
        Block block = size == std::min(own.width, own.height) ? own : Block{size, size};
        int gap = block.width;
        std::optional<Grid> grid =
            gridIn(count, kCapPixels * block.width, kCapPixels * block.height, gap, over.box.width,
                   over.box.height, false);
        if (!grid && size > 1) continue;
        // The smallest caps stand even where they overflow the clear part.
        Grid shape = grid.value_or(Grid{count, 1});
        return placed(over, caps, block, gap, shape, over.box.x + over.box.width / 2,
                      over.box.y + over.box.height / 2);
    }
    return CapLayout{};
}

void drawKeyCaps(OverlayTarget target, const CapLayout& layout, std::uint32_t ink,
                 std::uint32_t paper) {
    for (const PlacedCap& placed : layout.caps) {
        const OverlayBox& box = placed.box;
        // The block is worked out from the box, as the layout does not carry it; this holds
        // because placed makes each side a multiple of 12.
        Block block{std::max(1, box.width / kCapPixels), std::max(1, box.height / kCapPixels)};
        int edgeX = std::max(1, block.width / 2);
        int edgeY = std::max(1, block.height / 2);
        fillBox(target, box.x, box.y, box.width, box.height, ink);
        // Paper over ink leaves an ink frame, about half a glyph pixel thick but at least one
        // window pixel.
        fillBox(target, box.x + edgeX, box.y + edgeY, box.width - 2 * edgeX, box.height - 2 * edgeY,
                paper);
        GlyphRows rows = glyphOf(placed.cap.label);
        int left = box.x + kMargin * block.width;
        int top = box.y + kMargin * block.height;
        for (int row = 0; row < kGlyph; ++row) {
            for (int column = 0; column < kGlyph; ++column) {
                if ((rows[static_cast<std::size_t>(row)] & (0x80 >> column)) == 0) continue;
                fillBox(target, left + column * block.width, top + row * block.height, block.width,
                        block.height, ink);
            }
        }
    }
}

// The box reaches one glyph past the area on the left and right: x 100, width 16 covers 92 to 124,
// which in a 640 wide picture at x 0 is 184 to 248.
OverlayBox shownChoiceBox(const PictureRect& picture, const ShownChoice& shown) {
    auto toWindowX = [&](int x) { return picture.x + x * picture.width / Screen::kWidth; };
    auto toWindowY = [&](int y) { return picture.y + y * picture.height / Screen::kHeight; };
    const ScreenArea& area = shown.area;
    int left = toWindowX(area.x - kGlyph);
    int top = toWindowY(area.y);
    return OverlayBox{left, top, toWindowX(area.x + area.width + kGlyph) - left,
                      toWindowY(area.y + area.height) - top};
}

void drawShownChoice(OverlayTarget target, const PictureRect& picture, const ShownChoice& shown,
                     std::uint32_t ink, std::uint32_t paper) {
    OverlayBox box = shownChoiceBox(picture, shown);
    // Colours are swapped against the caps: ink behind, paper for the letters.
    fillBox(target, box.x, box.y, box.width, box.height, ink);
    Block block = pictureBlock(picture);
    int textWidth = static_cast<int>(shown.text.size()) * kGlyph * block.width;
    // Text moves in whole blocks while the box follows the picture's exact scale, so the
    // difference is split between both sides; text wider than the box spills over both.
    int left = box.x + (box.width - textWidth) / 2;
    int top = box.y + (box.height - kGlyph * block.height) / 2;
    for (std::size_t i = 0; i < shown.text.size(); ++i) {
        GlyphRows rows = fontGlyph(static_cast<unsigned char>(shown.text[i]));
        int x = left + static_cast<int>(i) * kGlyph * block.width;
        for (int row = 0; row < kGlyph; ++row) {
            for (int column = 0; column < kGlyph; ++column) {
                if ((rows[static_cast<std::size_t>(row)] & (0x80 >> column)) == 0) continue;
                fillBox(target, x + column * block.width, top + row * block.height, block.width,
                        block.height, paper);
            }
        }
    }
}

// The pointer leads into the layout, so it is good while that layout lives unchanged. A point in
// the gap between caps gives null.
const PlacedCap* keyCapAt(const CapLayout& layout, int x, int y) {
    for (const PlacedCap& placed : layout.caps) {
        if (placed.box.contains(x, y)) return &placed;
    }
    return nullptr;
}

}  // namespace skel
