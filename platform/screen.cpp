#include "screen.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "font.h"

namespace skel {
namespace {

constexpr std::array<std::uint32_t, 16> kTextPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr std::array<std::uint32_t, 4> kGraphicsPalette = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
constexpr int kDefaultTextColour = 7;
constexpr int kGraphicsInk = 3;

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
    textColour_ = kDefaultTextColour;
    clearScreen();
}

void Screen::setGraphicsMode() {
    mode_ = ScreenMode::Graphics;
    clearScreen();
}

void Screen::clearScreen() {
    pixels_.fill(0);
    cells_.fill(Cell{});
    row_ = 1;
    column_ = 1;
    touch();
}

void Screen::locate(int row, int column) {
    if (row > 0) row_ = std::clamp(row, 1, kRows);
    if (column > 0) column_ = std::clamp(column, 1, kColumns);
}

void Screen::printText(std::string_view text, bool endLine) {
    for (char c : text) putCharacter(static_cast<unsigned char>(c));
    if (endLine) newLine();
}

void Screen::printNumber(long value, bool endLine) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%c%ld ", value < 0 ? '-' : ' ',
                  value < 0 ? -value : value);
    printText(digits, endLine);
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
    int colour = mode_ == ScreenMode::Text ? textColour_ : kGraphicsInk;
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
    const GlyphRows& glyph = fontGlyph(c);
    int left = (column - 1) * 8;
    int top = (row - 1) * 8;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool ink = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
            setPixelRaw(left + x, top + y, ink ? colour : 0);
        }
    }
    touch();
}

void Screen::setPixelRaw(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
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

void Screen::drawLine(int x1, int y1, int x2, int y2, int colour) {
    if (mode_ != ScreenMode::Graphics) return;
    colour &= maxColour();
    int dx = std::abs(x2 - x1);
    int dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1;
    int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        setPixelRaw(x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
    touch();
}

void Screen::drawBox(int x1, int y1, int x2, int y2, int colour) {
    drawLine(x1, y1, x2, y1, colour);
    drawLine(x1, y2, x2, y2, colour);
    drawLine(x1, y1, x1, y2, colour);
    drawLine(x2, y1, x2, y2, colour);
}

void Screen::fillBox(int x1, int y1, int x2, int y2, int colour) {
    if (mode_ != ScreenMode::Graphics) return;
    colour &= maxColour();
    int left = std::max(std::min(x1, x2), 0);
    int right = std::min(std::max(x1, x2), kWidth - 1);
    int top = std::max(std::min(y1, y2), 0);
    int bottom = std::min(std::max(y1, y2), kHeight - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) setPixelRaw(x, y, colour);
    }
    touch();
}

void Screen::drawCircle(int cx, int cy, int radius, int colour) {
    if (mode_ != ScreenMode::Graphics || radius < 0) return;
    colour &= maxColour();
    int x = 0;
    int y = radius;
    int d = 1 - radius;
    while (x <= y) {
        const std::pair<int, int> octants[] = {{x, y},  {y, x},  {-x, y},  {-y, x},
                                               {x, -y}, {y, -x}, {-x, -y}, {-y, -x}};
        for (auto [ox, oy] : octants) setPixelRaw(cx + ox, cy + oy, colour);
        ++x;
        if (d < 0) {
            d += 2 * x + 1;
        } else {
            --y;
            d += 2 * (x - y) + 1;
        }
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
        pixels_[index] = static_cast<std::uint8_t>(fillColour);
        todo.push_back({px + 1, py});
        todo.push_back({px - 1, py});
        todo.push_back({px, py + 1});
        todo.push_back({px, py - 1});
    }
    touch();
}

void Screen::getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
    int left = std::min(x1, x2);
    int top = std::min(y1, y2);
    int width = std::abs(x2 - x1) + 1;
    int height = std::abs(y2 - y1) + 1;
    if (buffer.size() < 4) return;
    int widthBits = width * 2;
    buffer[0] = static_cast<std::uint8_t>(widthBits & 0xFF);
    buffer[1] = static_cast<std::uint8_t>(widthBits >> 8);
    buffer[2] = static_cast<std::uint8_t>(height & 0xFF);
    buffer[3] = static_cast<std::uint8_t>(height >> 8);
    auto rowBytes = static_cast<std::size_t>((widthBits + 7) / 8);
    for (int r = 0; r < height; ++r) {
        std::size_t start = 4 + static_cast<std::size_t>(r) * rowBytes;
        if (start + rowBytes > buffer.size()) break;
        std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(start), rowBytes, 0);
        for (int c = 0; c < width; ++c) {
            int colour = pixel(left + c, top + r) & 3;
            buffer[start + static_cast<std::size_t>(c / 4)] |=
                static_cast<std::uint8_t>(colour << (6 - 2 * (c % 4)));
        }
    }
}

void Screen::putImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode) {
    if (mode_ != ScreenMode::Graphics || buffer.size() < 4) return;
    int widthBits = buffer[0] | (buffer[1] << 8);
    int height = buffer[2] | (buffer[3] << 8);
    int width = widthBits / 2;
    auto rowBytes = static_cast<std::size_t>((widthBits + 7) / 8);
    for (int r = 0; r < height; ++r) {
        std::size_t start = 4 + static_cast<std::size_t>(r) * rowBytes;
        if (start + rowBytes > buffer.size()) break;
        for (int c = 0; c < width; ++c) {
            int px = x + c;
            int py = y + r;
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            int colour = (buffer[start + static_cast<std::size_t>(c / 4)] >> (6 - 2 * (c % 4))) & 3;
            auto index = static_cast<std::size_t>(py * kWidth + px);
            if (mode == PutMode::Xor) colour ^= pixels_[index];
            pixels_[index] = static_cast<std::uint8_t>(colour);
        }
    }
    touch();
}

std::span<const std::uint32_t> Screen::palette() const {
    if (mode_ == ScreenMode::Text) return kTextPalette;
    return kGraphicsPalette;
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
                if (colour != 0 && colour != kGraphicsInk) onlyInk = false;
                bits = static_cast<std::uint8_t>((bits << 1) | (colour == kGraphicsInk));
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
