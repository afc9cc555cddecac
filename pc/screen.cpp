#include "pc/screen.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "pc/colours.h"
#include "pc/font.h"
#include "pc/pixel_words.h"

namespace skel {
namespace {

using namespace pixel_words;

constexpr std::array<std::uint32_t, 16> kTextPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr std::array<std::uint32_t, 4> kGraphicsPalette = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};

// Coordinates of lines and circles reach 2^32 apart; their products need more
// than 64 bits.
__extension__ typedef __int128 Wide;

std::uint64_t packGlyph(const GlyphRows& rows) {
    std::uint64_t packed = 0;
    for (std::uint8_t row : rows) packed = (packed << 8) | row;
    return packed;
}

// Glyph bit patterns back to the characters that draw them, for reading the
// graphics screen as text. The first character drawing a pattern wins.
const std::unordered_map<std::uint64_t, unsigned char>& glyphLookup() {
    static const auto table = [] {
        std::unordered_map<std::uint64_t, unsigned char> map;
        for (int c = 33; c < 256; ++c) {
            std::uint64_t packed = packGlyph(fontGlyph(static_cast<unsigned char>(c)));
            if (packed != 0) map.emplace(packed, static_cast<unsigned char>(c));
        }
        return map;
    }();
    return table;
}

}  // namespace

Screen::Screen() {
    setTextMode();
}

void Screen::setTextMode() {
    mode_ = ScreenMode::Text;
    // Switching to text mode restores the default light grey, so the menu's
    // border looks the same every time it is drawn.
    textColour_ = text_colour::kDefault;
    clearScreen();
}

void Screen::setGraphicsMode() {
    mode_ = ScreenMode::Graphics;
    clearScreen();
}

// Only the rows drawn on since the last clear are cleared again, each run of
// them in one fill: the many screens that use a few bands of the screen (cards
// at the top, a message at the foot) do not pay for the rows between.
void Screen::clearScreen() {
    for (int top = 0; top < kHeight;) {
        if (!dirtyRows_[static_cast<std::size_t>(top)]) {
            ++top;
            continue;
        }
        int end = top + 1;
        while (end < kHeight && dirtyRows_[static_cast<std::size_t>(end)]) ++end;
        std::fill(pixels_.begin() + top * kWidth, pixels_.begin() + end * kWidth,
                  graphics_colour::kBackground);
        top = end;
    }
    dirtyRows_.fill(false);
    cells_.fill(Cell{});
    row_ = 1;
    column_ = 1;
    touch();
    if (printListener_ != nullptr) printListener_->screenCleared();
}

void Screen::locate(int row, int column) {
    if (row > 0) row_ = std::clamp(row, 1, kRows);
    if (column > 0) column_ = std::clamp(column, 1, kColumns);
}

void Screen::printText(std::string_view text, bool endLine) {
    int row = row_;
    int column = column_;
    for (char c : text) putCharacter(static_cast<unsigned char>(c));
    if (printListener_ != nullptr && printedTextWanted_) tellPrinted(row, column, text);
    if (endLine) newLine();
}

// The text went from the cursor on, row by row, as putCharacter placed it.
void Screen::tellPrinted(int row, int column, std::string_view text) {
    while (!text.empty()) {
        if (column > kColumns) {
            column = 1;
            if (row < kRows) ++row;
        }
        std::size_t fits = std::min(text.size(), static_cast<std::size_t>(kColumns - column + 1));
        printListener_->textPrinted(row, column, text.substr(0, fits));
        text.remove_prefix(fits);
        column += static_cast<int>(fits);
    }
}

void Screen::printNumber(long value, bool endLine) {
    // The magnitude is taken unsigned: the most negative long has no positive twin.
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // A sign place (blank for a positive number), the digits, one blank.
    char digits[32];
    digits[0] = value < 0 ? '-' : ' ';
    char* end = std::to_chars(digits + 1, digits + sizeof digits - 1, magnitude).ptr;
    *end++ = ' ';
    printText(std::string_view(digits, static_cast<std::size_t>(end - digits)), endLine);
}

void Screen::tabTo(int column) {
    column_ = std::clamp(column, 1, kColumns);
}

void Screen::setTextColour(int colour) {
    if (mode_ == ScreenMode::Text) textColour_ = colour & 15;
}

// The cursor may stand one past column 40; the wrap to the next row happens
// when the next character comes, so a text that ends exactly at column 40 and
// then ends its line leaves no empty row.
void Screen::putCharacter(unsigned char c) {
    if (column_ > kColumns) newLine();
    int colour = mode_ == ScreenMode::Text ? textColour_ : graphics_colour::kInk;
    drawCell(row_, column_, c, colour);
    ++column_;
}

// Row 25 never scrolls: a line ended there starts again at its column 1.
void Screen::newLine() {
    column_ = 1;
    if (row_ < kRows) ++row_;
}

void Screen::drawCell(int row, int column, unsigned char c, int colour) {
    if (mode_ == ScreenMode::Text) {
        cells_[static_cast<std::size_t>((row - 1) * kColumns + column - 1)] =
            Cell{c, static_cast<std::uint8_t>(colour)};
    }
    // A cell always lies wholly on the screen, so each glyph row goes in as
    // one 8-byte word: the row's bits spread to one byte a pixel, times the
    // colour.
    // A copy of the glyph, which no pixel store can alias.
    const GlyphRows glyph = fontGlyph(c);
    auto at = static_cast<std::size_t>((row - 1) * 8 * kWidth + (column - 1) * 8);
    markRows((row - 1) * 8, (row - 1) * 8 + 7);
    auto ink = static_cast<std::uint64_t>(colour);
    for (std::uint8_t bits : glyph) {
        std::uint64_t rowPixels = kSpreadBits[bits] * ink;
        std::memcpy(&pixels_[at], &rowPixels, sizeof rowPixels);
        at += kWidth;
    }
    touch();
}

void Screen::setPixelRaw(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    markRows(y, y);
    pixels_[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>(colour);
}

int Screen::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
    return pixels_[static_cast<std::size_t>(y * kWidth + x)];
}

void Screen::setPixel(int x, int y, int colour) {
    if (mode_ != ScreenMode::Graphics) return;
    setPixelRaw(x, y, colour & maxColour());
    touch();
}

// A line runs from (x1, y1) by whole steps along its major axis; at step u
// the minor axis has moved round(u * minor / major), halves rounding up, which
// is the pixel a midpoint line picks. Computing that directly, rather than
// stepping from the first point, lets a line whose ends lie anywhere visit
// only its steps over the screen.
void Screen::drawLine(int x1, int y1, int x2, int y2, int colour) {
    if (mode_ != ScreenMode::Graphics) return;
    auto ink = static_cast<std::uint8_t>(colour & maxColour());
    if (y1 == y2) {
        fillRow(y1, std::min(x1, x2), std::max(x1, x2), ink);
    } else if (x1 == x2) {
        fillColumn(x1, std::min(y1, y2), std::max(y1, y2), ink);
    } else {
        std::int64_t dx = std::abs(std::int64_t{x2} - x1);
        std::int64_t dy = std::abs(std::int64_t{y2} - y1);
        int sx = x1 < x2 ? 1 : -1;
        int sy = y1 < y2 ? 1 : -1;
        if (dx >= dy) {
            traceLine(x1, sx, dx, kWidth, y1, sy, dy, kHeight, ink, false);
        } else {
            traceLine(y1, sy, dy, kHeight, x1, sx, dx, kWidth, ink, true);
        }
    }
    touch();
}

// Steps along the major axis from major0 (direction majorStep, majorLength
// steps, screen extent majorExtent), only those steps that land within the
// screen's extent of that axis: at most 320 of them.
void Screen::traceLine(std::int64_t major0, int majorStep, std::int64_t majorLength,
                       int majorExtent, std::int64_t minor0, int minorStep,
                       std::int64_t minorLength, int minorExtent, std::uint8_t ink, bool majorIsY) {
    std::int64_t first = majorStep > 0 ? -major0 : major0 - (majorExtent - 1);
    std::int64_t last = majorStep > 0 ? majorExtent - 1 - major0 : major0;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, majorLength);
    for (std::int64_t u = first; u <= last; ++u) {
        Wide moved = (Wide{2} * minorLength * u + majorLength) / (Wide{2} * majorLength);
        std::int64_t minor = minor0 + minorStep * static_cast<std::int64_t>(moved);
        if (minor < 0 || minor >= minorExtent) continue;
        std::int64_t major = major0 + majorStep * u;
        std::int64_t x = majorIsY ? minor : major;
        std::int64_t y = majorIsY ? major : minor;
        markRows(y, y);
        pixels_[static_cast<std::size_t>(y * kWidth + x)] = ink;
    }
}

void Screen::fillRow(std::int64_t y, std::int64_t left, std::int64_t right, std::uint8_t ink) {
    fillRows(y, y, left, right, ink);
}

// Clipped once; then each row in 16-byte blocks, the last one overlapping its
// neighbour, which for the card faces' many short rows costs less than a call
// to memset for each.
void Screen::fillRows(std::int64_t top, std::int64_t bottom, std::int64_t left, std::int64_t right,
                      std::uint8_t ink) {
    top = std::max<std::int64_t>(top, 0);
    bottom = std::min<std::int64_t>(bottom, kHeight - 1);
    left = std::max<std::int64_t>(left, 0);
    right = std::min<std::int64_t>(right, kWidth - 1);
    if (top > bottom || left > right) return;
    markRows(top, bottom);
    auto length = static_cast<std::size_t>(right - left + 1);
    std::uint8_t* row = &pixels_[static_cast<std::size_t>(top * kWidth + left)];
    auto rows = static_cast<std::size_t>(bottom - top + 1);
    if (length < 16) {
        for (std::size_t r = 0; r < rows; ++r, row += kWidth) std::fill_n(row, length, ink);
        return;
    }
    std::array<std::uint8_t, 16> block{};
    block.fill(ink);
    for (std::size_t r = 0; r < rows; ++r, row += kWidth) {
        for (std::size_t i = 0; i + 16 < length; i += 16) std::memcpy(row + i, block.data(), 16);
        std::memcpy(row + length - 16, block.data(), 16);
    }
}

void Screen::fillColumn(std::int64_t x, std::int64_t top, std::int64_t bottom, std::uint8_t ink) {
    if (x < 0 || x >= kWidth) return;
    top = std::max<std::int64_t>(top, 0);
    bottom = std::min<std::int64_t>(bottom, kHeight - 1);
    if (top > bottom) return;
    markRows(top, bottom);
    for (std::int64_t y = top; y <= bottom; ++y) {
        pixels_[static_cast<std::size_t>(y * kWidth + x)] = ink;
    }
}

void Screen::drawBox(int x1, int y1, int x2, int y2, int colour) {
    drawLine(x1, y1, x2, y1, colour);
    drawLine(x1, y2, x2, y2, colour);
    drawLine(x1, y1, x1, y2, colour);
    drawLine(x2, y1, x2, y2, colour);
}

void Screen::fillBox(int x1, int y1, int x2, int y2, int colour) {
    if (mode_ != ScreenMode::Graphics) return;
    auto ink = static_cast<std::uint8_t>(colour & maxColour());
    std::int64_t left = std::min(x1, x2);
    std::int64_t right = std::max(x1, x2);
    std::int64_t top = std::min(y1, y2);
    std::int64_t bottom = std::max(y1, y2);
    fillRows(top, bottom, left, right, ink);
    touch();
    if (printListener_ != nullptr) {
        // The cells wholly inside the box, clipped to the screen; a cell the
        // box covers only in part keeps what it showed.
        auto firstRow = std::max<std::int64_t>(0, (top + 7) / 8);
        auto lastRow = std::min<std::int64_t>(kRows - 1, (bottom + 1) / 8 - 1);
        auto firstColumn = std::max<std::int64_t>(0, (left + 7) / 8);
        auto lastColumn = std::min<std::int64_t>(kColumns - 1, (right + 1) / 8 - 1);
        if (firstRow <= lastRow && firstColumn <= lastColumn) {
            printListener_->cellsFilled(
                static_cast<int>(firstRow) + 1, static_cast<int>(firstColumn) + 1,
                static_cast<int>(lastRow) + 1, static_cast<int>(lastColumn) + 1);
        }
    }
}

namespace {

// A double's root is within a step or two of the true one for any 64-bit n;
// the loops make it exact.
std::uint64_t squareRootFloor(std::uint64_t n) {
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    while (Wide{root} * root > n) --root;
    while (Wide{root + 1} * (root + 1) <= n) ++root;
    return root;
}

// The other coordinate of a circle's point at distance `along` from its
// centre on one axis, as a midpoint circle picks it: the largest y whose
// half-step below lies strictly inside, along^2 + (y - 1/2)^2 < r^2; or -1
// past the octant, where the circle's steeper half takes over.
std::int64_t circleOffset(std::int64_t radius, std::int64_t along) {
    if (along == 0) return radius;
    if (along > radius) return -1;
    auto fourTimes = static_cast<std::uint64_t>(4 * (Wide{radius} * radius - Wide{along} * along));
    if (fourTimes == 0) return -1;
    auto offset = static_cast<std::int64_t>((squareRootFloor(fourTimes - 1) + 1) / 2);
    return along <= offset ? offset : -1;
}

}  // namespace

// Each octant of a circle has one pixel per step along its shallow axis, so
// the circle is drawn by visiting every screen column (for the top and bottom
// arcs) and every screen row (for the side arcs) once, whatever its centre
// and radius.
void Screen::drawCircle(int cx, int cy, int radius, int colour) {
    if (mode_ != ScreenMode::Graphics || radius < 0) return;
    auto ink = static_cast<std::uint8_t>(colour & maxColour());
    auto plot = [&](std::int64_t x, std::int64_t y) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        markRows(y, y);
        pixels_[static_cast<std::size_t>(y * kWidth + x)] = ink;
    };
    for (int x = 0; x < kWidth; ++x) {
        std::int64_t offset = circleOffset(radius, std::abs(std::int64_t{x} - cx));
        if (offset < 0) continue;
        plot(x, std::int64_t{cy} + offset);
        plot(x, std::int64_t{cy} - offset);
    }
    for (int y = 0; y < kHeight; ++y) {
        std::int64_t offset = circleOffset(radius, std::abs(std::int64_t{y} - cy));
        if (offset < 0) continue;
        plot(std::int64_t{cx} + offset, y);
        plot(std::int64_t{cx} - offset, y);
    }
    touch();
}

// Fills the area around (x, y) bounded by pixels of the border colour,
// spreading up, down, left and right only, so a closed outline holds however
// it is drawn.
void Screen::paintRegion(int x, int y, int fillColour, int borderColour) {
    if (mode_ != ScreenMode::Graphics) return;
    fillColour &= maxColour();
    borderColour &= maxColour();
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    std::vector<bool> seen(static_cast<std::size_t>(kWidth * kHeight), false);
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
        auto index = static_cast<std::size_t>(py * kWidth + px);
        if (seen[index] || pixels_[index] == borderColour) continue;
        seen[index] = true;
        markRows(py, py);
        pixels_[index] = static_cast<std::uint8_t>(fillColour);
        todo.push_back({px + 1, py});
        todo.push_back({px - 1, py});
        todo.push_back({px, py + 1});
        todo.push_back({px, py - 1});
    }
    touch();
}

// A rectangle too wide or too high for the 16-bit header fields is not
// captured; one larger than the buffer keeps the rows that fit whole.
void Screen::getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
    if (buffer.size() < 4) return;
    std::int64_t left = std::min(x1, x2);
    std::int64_t top = std::min(y1, y2);
    std::int64_t width = std::abs(std::int64_t{x2} - x1) + 1;
    std::int64_t height = std::abs(std::int64_t{y2} - y1) + 1;
    std::int64_t widthBits = width * 2;
    if (widthBits > 0xFFFF || height > 0xFFFF) return;
    buffer[0] = static_cast<std::uint8_t>(widthBits & 0xFF);
    buffer[1] = static_cast<std::uint8_t>(widthBits >> 8);
    buffer[2] = static_cast<std::uint8_t>(height & 0xFF);
    buffer[3] = static_cast<std::uint8_t>(height >> 8);
    auto rowBytes = static_cast<std::size_t>((widthBits + 7) / 8);
    auto rows =
        std::min<std::int64_t>(height, static_cast<std::int64_t>((buffer.size() - 4) / rowBytes));
    for (std::int64_t r = 0; r < rows; ++r) {
        std::uint8_t* row = buffer.data() + 4 + static_cast<std::size_t>(r) * rowBytes;
        std::fill_n(row, rowBytes, 0);
        std::int64_t y = top + r;
        if (y < 0 || y >= kHeight) continue;
        for (std::int64_t c = 0; c < width; ++c) {
            std::int64_t x = left + c;
            if (x < 0 || x >= kWidth) continue;
            int colour = pixels_[static_cast<std::size_t>(y * kWidth + x)] & 3;
            row[c / 4] |= static_cast<std::uint8_t>(colour << (6 - 2 * (c % 4)));
        }
    }
}

// Clipped once to the screen and the buffer; then whole image bytes, four
// pixels each, go in through a table as one 4-byte word.
void Screen::putImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode) {
    if (mode_ != ScreenMode::Graphics || buffer.size() < 4) return;
    int widthBits = buffer[0] | (buffer[1] << 8);
    int height = buffer[2] | (buffer[3] << 8);
    std::int64_t width = widthBits / 2;
    auto rowBytes = static_cast<std::size_t>((widthBits + 7) / 8);
    touch();
    if (rowBytes == 0) return;
    auto rows =
        std::min<std::int64_t>(height, static_cast<std::int64_t>((buffer.size() - 4) / rowBytes));
    std::int64_t firstColumn = std::max<std::int64_t>(0, -std::int64_t{x});
    std::int64_t endColumn = std::min<std::int64_t>(width, kWidth - std::int64_t{x});
    std::int64_t firstRow = std::max<std::int64_t>(0, -std::int64_t{y});
    std::int64_t endRow = std::min<std::int64_t>(rows, kHeight - std::int64_t{y});
    bool exclusive = mode == PutMode::Xor;
    auto first = static_cast<std::size_t>(firstColumn);
    auto end = static_cast<std::size_t>(std::max(endColumn, firstColumn));
    if (endRow > firstRow) markRows(y + firstRow, y + endRow - 1);
    if (!exclusive && first == 0 && endColumn == width && width <= 8 && firstRow == 0 && rows > 0 &&
        endRow == rows) {
        copyNarrowImage(&pixels_[static_cast<std::size_t>(y * kWidth + x)], kWidth,
                        buffer.data() + 4, rowBytes, static_cast<std::size_t>(rows),
                        static_cast<std::size_t>(width));
        return;
    }
    if (exclusive && first == 0 && endColumn == width && width <= 8 && firstRow == 0 && rows > 0 &&
        endRow == rows &&
        static_cast<std::size_t>((y + rows - 1) * kWidth + x) + 8 <= pixels_.size()) {
        xorNarrowImage(&pixels_[static_cast<std::size_t>(y * kWidth + x)], kWidth,
                       buffer.data() + 4, rowBytes, static_cast<std::size_t>(rows),
                       static_cast<std::size_t>(width));
        return;
    }
    for (std::int64_t r = firstRow; r < endRow; ++r) {
        const std::uint8_t* source = buffer.data() + 4 + static_cast<std::size_t>(r) * rowBytes;
        // The index of the image row's column 0, which may lie left of the
        // screen; every column from `first` on lies on it.
        auto rowStart = static_cast<std::size_t>((y + r) * kWidth + x);
        std::size_t c = first;
        for (; c < end && c % 4 != 0; ++c) {
            auto colour = static_cast<std::uint8_t>((source[c / 4] >> (6 - 2 * (c % 4))) & 3);
            std::uint8_t& target = pixels_[rowStart + c];
            target = exclusive ? static_cast<std::uint8_t>(target ^ colour) : colour;
        }
        // Eight pixels (two image bytes) at a time; a last step only partly
        // inside the image or the screen keeps the pixels beyond it through a
        // mask, unless its word would run past the framebuffer's end.
        for (; c < end; c += 8) {
            std::size_t at = rowStart + c;
            std::size_t count = std::min<std::size_t>(8, end - c);
            if (at + 8 > pixels_.size()) {
                for (std::size_t i = 0; i < count; ++i) {
                    std::uint8_t bits = source[c / 4 + i / 4];
                    auto colour = static_cast<std::uint8_t>((bits >> (6 - 2 * (i % 4))) & 3);
                    std::uint8_t& target = pixels_[at + i];
                    target = exclusive ? static_cast<std::uint8_t>(target ^ colour) : colour;
                }
                break;
            }
            std::uint64_t eight = eightPixels(&source[c / 4], count);
            if (exclusive) {
                xorFirstBytes(&pixels_[at], eight, count);
            } else {
                storeFirstBytes(&pixels_[at], eight, count);
            }
        }
    }
}

namespace {

// A short row copied in 16-byte blocks, the last overlapping its neighbour:
// a string instruction's start-up costs more than such a row.
void copyRow(std::uint8_t* target, const std::uint8_t* source, std::size_t length) {
    if (length < 16) {
        std::memcpy(target, source, length);
        return;
    }
    for (std::size_t i = 0; i + 16 < length; i += 16) std::memcpy(target + i, source + i, 16);
    std::memcpy(target + length - 16, source + length - 16, 16);
}

}  // namespace

bool Screen::holdsBlock(int x, int y, int width, int height, std::size_t bytes) const {
    return mode_ == ScreenMode::Graphics && width > 0 && height > 0 && x >= 0 && y >= 0 &&
           x <= kWidth - width && y <= kHeight - height &&
           bytes == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

bool Screen::copyBlockOut(int x, int y, int width, int height,
                          std::span<std::uint8_t> block) const {
    if (!holdsBlock(x, y, width, height, block.size())) return false;
    auto w = static_cast<std::size_t>(width);
    const std::uint8_t* row = &pixels_[static_cast<std::size_t>(y * kWidth + x)];
    for (std::size_t at = 0; at < block.size(); at += w, row += kWidth) {
        copyRow(block.data() + at, row, w);
    }
    return true;
}

bool Screen::copyBlockIn(int x, int y, int width, int height, std::span<const std::uint8_t> block) {
    if (!holdsBlock(x, y, width, height, block.size())) return false;
    markRows(y, y + height - 1);
    auto w = static_cast<std::size_t>(width);
    std::uint8_t* row = &pixels_[static_cast<std::size_t>(y * kWidth + x)];
    for (std::size_t at = 0; at < block.size(); at += w, row += kWidth) {
        copyRow(row, block.data() + at, w);
    }
    touch();
    return true;
}

std::span<const std::uint32_t> Screen::palette() const {
    if (mode_ == ScreenMode::Text) return kTextPalette;
    return kGraphicsPalette;
}

std::vector<std::string> textCells(const std::string& line) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < line.size();) {
        auto lead = static_cast<unsigned char>(line[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        cells.push_back(line.substr(i, length));
        i += length;
    }
    return cells;
}

std::vector<std::string> Screen::asText() const {
    std::vector<std::string> lines;
    lines.reserve(kRows);
    for (int row = 1; row <= kRows; ++row) lines.push_back(rowAsText(row));
    return lines;
}

std::string Screen::rowAsText(int textRow) const {
    int row = textRow - 1;
    std::string line;
    for (int column = 0; column < kColumns; ++column) {
        if (mode_ == ScreenMode::Text) {
            line += characterAsUtf8(
                cells_[static_cast<std::size_t>(row * kColumns + column)].character);
            continue;
        }
        GlyphRows rows{};
        bool onlyInk = true;
        for (int y = 0; y < 8; ++y) {
            std::uint8_t bits = 0;
            for (int x = 0; x < 8; ++x) {
                int colour = pixel(column * 8 + x, row * 8 + y);
                if (colour != graphics_colour::kBackground && colour != graphics_colour::kInk)
                    onlyInk = false;
                bits = static_cast<std::uint8_t>((bits << 1) | (colour == graphics_colour::kInk));
            }
            rows[static_cast<std::size_t>(y)] = bits;
        }
        std::uint64_t packed = packGlyph(rows);
        if (onlyInk && packed == 0) {
            line += ' ';
            continue;
        }
        auto found = onlyInk ? glyphLookup().find(packed) : glyphLookup().end();
        line += found != glyphLookup().end() ? characterAsUtf8(found->second)
                                             : std::string_view("\u2592");
    }
    return line;
}

}  // namespace skel
