#include "display/card_face.h"

#include <array>
#include <cstddef>
#include <span>

#include "display/glyph_data.h"
#include "pc/colours.h"
#include "pc/services.h"
#include "state/game_state.h"

namespace skel {
namespace {

struct Pip {
    int dx = 0;
    int dy = 0;
    bool upright = true;
};

// The pips of each value, as offsets of their top-left pixels from the card's
// top-left point. No two pips of a value overlap, so their order is free.
struct PipLayout {
    int count = 0;
    std::array<Pip, 11> pips{};
};

constexpr Pip up(int dx, int dy) {
    return Pip{dx, dy, true};
}
constexpr Pip down(int dx, int dy) {
    return Pip{dx, dy, false};
}

constexpr std::array<PipLayout, 12> kPipLayouts = {{
    {0, {}},
    {1, {up(17, 20)}},
    {2, {up(17, 8), down(17, 32)}},
    {3, {up(17, 20), up(17, 8), down(17, 32)}},
    {4, {up(10, 8), up(24, 8), down(10, 32), down(24, 32)}},
    {5, {up(17, 20), up(10, 8), up(24, 8), down(10, 32), down(24, 32)}},
    {6, {up(10, 20), up(24, 20), up(10, 8), up(24, 8), down(10, 32), down(24, 32)}},
    {7, {up(17, 14), up(10, 20), up(24, 20), up(10, 8), up(24, 8), down(10, 32), down(24, 32)}},
    {8,
     {up(17, 14), up(10, 20), up(24, 20), up(10, 8), up(24, 8), down(17, 26), down(10, 32),
      down(24, 32)}},
    {9,
     {up(17, 20), up(10, 16), up(24, 16), up(10, 8), up(24, 8), down(10, 24), down(24, 24),
      down(10, 32), down(24, 32)}},
    {10,
     {up(17, 12), up(10, 16), up(24, 16), up(10, 8), up(24, 8), down(17, 28), down(10, 24),
      down(24, 24), down(10, 32), down(24, 32)}},
    {11,
     {up(17, 20), up(17, 12), up(10, 16), up(24, 16), up(10, 8), up(24, 8), down(17, 28),
      down(10, 24), down(24, 24), down(10, 32), down(24, 32)}},
}};

// A work image keeps its 4-byte header; each pixel row is one word, stored
// low byte first like the rows of the glyph data it is copied from.
template <std::size_t N>
void setImageRow(std::array<std::uint8_t, N>& image, int row, std::uint16_t word) {
    auto at = static_cast<std::size_t>(4 + 2 * row);
    image[at] = static_cast<std::uint8_t>(word & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

// The lower symbols of a card read the same rows bottom row first, so they
// stand mirrored top to bottom while each row keeps its left-to-right order.
void loadPipImages(Suit suit) {
    for (int r = 0; r < 7; ++r) {
        setImageRow(gs.pipImageUpright, r, pipRow(suit, r));
        setImageRow(gs.pipImageInverted, r, pipRow(suit, 6 - r));
    }
}

void loadValueImages(int value, Suit suit) {
    int set = glyphSet(suit);
    for (int j = 0; j < 8; ++j) {
        setImageRow(gs.valueImageTop, j, valueGlyphRow(set, value, j));
        setImageRow(gs.valueImageBottom, j, valueGlyphRow(set + 2, value, j));
    }
}

void put(int x, int y, std::span<const std::uint8_t> image) {
    putImage(x, y, image, PutMode::Copy);
}

// The face right of the card's edge line: columns 1..39, rows 0..46 of the card.
constexpr int kFaceWidth = 39;
constexpr int kFaceHeight = 47;

// Every image is put whole inside the face when none is over 8 pixels wide or
// 8 rows high; then the face's pixels follow from the value and the four images
// alone, whatever was on the screen before.
bool imagesStayOnFace() {
    auto fits = [](std::span<const std::uint8_t> image) {
        int widthBits = image[0] | (image[1] << 8);
        int height = image[2] | (image[3] << 8);
        return widthBits / 2 <= 8 && height <= 8;
    };
    return fits(gs.valueImageTop) && fits(gs.valueImageBottom) && fits(gs.pipImageUpright) &&
           fits(gs.pipImageInverted);
}

// Each face once drawn is kept with the images it was drawn from, and put
// back as a block while the same images are loaded for it: the many redraws
// of a hand cost a copy each rather than a fill and fifteen images.
struct FaceDrawn {
    bool kept = false;
    ValueImage top{};
    ValueImage bottom{};
    PipImage upright{};
    PipImage inverted{};
    std::array<std::uint8_t, kFaceWidth * kFaceHeight> pixels{};

    bool drawnFromLoadedImages() const {
        return kept && top == gs.valueImageTop && bottom == gs.valueImageBottom &&
               upright == gs.pipImageUpright && inverted == gs.pipImageInverted;
    }
    void keep(int x, int y) {
        kept = copyBlockOut(x + 1, y, kFaceWidth, kFaceHeight, pixels);
        top = gs.valueImageTop;
        bottom = gs.valueImageBottom;
        upright = gs.pipImageUpright;
        inverted = gs.pipImageInverted;
    }
};

std::array<std::array<FaceDrawn, 5>, kPipLayouts.size()> facesDrawn;

// Where the face of a card is kept, or none for a face that cannot be.
FaceDrawn* faceToKeep(int value, Suit suit) {
    int suitIndex = suitNumber(suit);
    if (suitIndex < 1 || suitIndex > kSuitCount || value < 0 ||
        value >= static_cast<int>(facesDrawn.size()) || !imagesStayOnFace()) {
        return nullptr;
    }
    return &facesDrawn[static_cast<std::size_t>(value)][static_cast<std::size_t>(suitIndex)];
}

}  // namespace

int glyphSet(Suit suit) {
    return suit == Suit::Hearts || suit == Suit::Diamonds ? 1 : 0;
}

// The blank face comes first and its corners are darkened before the glyphs
// go on, so the glyphs' own corner pixels decide the top-left and bottom-right
// corners of the face.
void drawCardFace(int x, int y, int value, Suit suit) {
    loadPipImages(suit);
    loadValueImages(value, suit);
    drawLine(x, y, x, y + 48, graphics_colour::kBlack);
    FaceDrawn* drawn = faceToKeep(value, suit);
    if (drawn != nullptr && drawn->drawnFromLoadedImages() &&
        copyBlockIn(x + 1, y, kFaceWidth, kFaceHeight, drawn->pixels)) {
        return;
    }
    fillBox(x + 1, y, x + 39, y + 46, graphics_colour::kWhite);
    setPixel(x + 1, y, graphics_colour::kBlack);
    setPixel(x + 39, y, graphics_colour::kBlack);
    setPixel(x + 1, y + 46, graphics_colour::kBlack);
    setPixel(x + 39, y + 46, graphics_colour::kBlack);
    put(x + 1, y, gs.valueImageTop);
    put(x + 32, y + 39, gs.valueImageBottom);
    put(x + 2, y + 10, gs.pipImageUpright);
    put(x + 32, y + 30, gs.pipImageInverted);
    const PipLayout& layout = kPipLayouts[static_cast<std::size_t>(value)];
    for (int i = 0; i < layout.count; ++i) {
        const Pip& pip = layout.pips[static_cast<std::size_t>(i)];
        put(x + pip.dx, y + pip.dy, pip.upright ? gs.pipImageUpright : gs.pipImageInverted);
    }
    if (drawn != nullptr) drawn->keep(x, y);
}

}  // namespace skel
