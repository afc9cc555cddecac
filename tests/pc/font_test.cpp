/*
 * Checks the glyph bitmaps from fontGlyph and the UTF-8 text from characterAsUtf8. One test walks
 * all 256 codes and separates drawn characters from blank ones. The two box tests share the table
 * kBoxCases, which gives the line weight leaving each side of a character: the first compares the
 * inked pixels on the cell's edges with what crossings derives from those weights, the second
 * follows the ink through the inside of the cell. The last test covers the text of codes outside
 * that table, including blank ones. The tests keep no state between them and can run in any order.
 */
#include "pc/font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skel {
namespace {

// The highest bit of a row byte is the leftmost pixel, so column x is found by shifting right by 7
// - x: a row of 0x10 has ink at x = 3 and nowhere else. Both coordinates must lie in 0 to 7, since
// neither the index nor the shift is checked here.
bool ink(const GlyphRows& glyph, int x, int y) {
    return ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0;
}

bool isBlank(const GlyphRows& glyph) {
    for (std::uint8_t row : glyph) {
        if (row != 0) return false;
    }
    return true;
}

// Names a character in failure messages. The number comes first because a blank or control code
// has no readable form; codes 33 to 126 also get the character in quotes, so 65 gives "character
// 65 'A'".
std::string describe(int c) {
    std::string text = "character " + std::to_string(c);
    if (c > 32 && c < 127) text += std::string(" '") + static_cast<char>(c) + "'";
    return text;
}

// Two closed ranges: 94 codes from 33 to 126 and 43 codes from 176 to 218. Space (32) and 127 fall
// just outside the first range and so must be blank.
bool isDrawn(int c) {
    return (c >= 33 && c <= 126) || (c >= 176 && c <= 218);
}

TEST(FontGlyphs, DrawnCharactersAreNonBlankAndDistinctAndTheRestBlank) {
    // Keyed by the whole bitmap, so two codes with equal rows collide and the value tells which
    // code had the glyph first.
    std::map<GlyphRows, int> firstWithGlyph;
    // The counter is an int so that it can reach 256 and end the loop; an unsigned char would wrap
    // from 255 to 0.
    for (int c = 0; c < 256; ++c) {
        const GlyphRows& glyph = fontGlyph(static_cast<unsigned char>(c));
        if (!isDrawn(c)) {
            EXPECT_TRUE(isBlank(glyph)) << describe(c) << " should be blank";
            // Blank codes must not reach the map, where the second of them would be reported as a
            // duplicate of the first.
            continue;
        }
        EXPECT_FALSE(isBlank(glyph)) << describe(c) << " has no ink";
        // When the glyph is already present, emplace changes nothing and the iterator points at
        // the earlier entry, which the message below names.
        auto [it, inserted] = firstWithGlyph.emplace(glyph, c);
        EXPECT_TRUE(inserted) << describe(c) << " looks the same as " << describe(it->second);
    }
}

// Weight of a box line leaving the cell on one side.
enum Line { kNone, kSingle, kDouble };

// One box character: its code, its expected UTF-8 text and the weight of the line leaving on each
// of the four sides, in the order up, down, left, right.
struct BoxCase {
    const char* name;
    unsigned char code;
    std::string_view utf8;
    Line up, down, left, right;
};

// Where a line of the given weight crosses a cell edge: columns for vertical
// lines, rows for horizontal ones.
std::set<int> crossings(Line line) {
    if (line == kSingle) return {3};
    // A double line leaves column or row 3 empty between its two strokes, so it never matches a
    // single line's crossing.
    if (line == kDouble) return {2, 4};
    return {};
}

// Holds one row for each code from 179 to 218 in order. The shades 176 to 178 are drawn too but
// have no lines to describe, so their text is checked in CharactersAsUtf8 instead.
const BoxCase kBoxCases[] = {
    {"single vertical", 179, "│", kSingle, kSingle, kNone, kNone},
    {"single vertical and left", 180, "┤", kSingle, kSingle, kSingle, kNone},
    {"single vertical double left", 181, "╡", kSingle, kSingle, kDouble, kNone},
    {"double vertical single left", 182, "╢", kDouble, kDouble, kSingle, kNone},
    {"double down single left", 183, "╖", kNone, kDouble, kSingle, kNone},
    {"single down double left", 184, "╕", kNone, kSingle, kDouble, kNone},
    {"double vertical and left", 185, "╣", kDouble, kDouble, kDouble, kNone},
    {"double vertical", 186, "║", kDouble, kDouble, kNone, kNone},
    {"double down and left", 187, "╗", kNone, kDouble, kDouble, kNone},
    {"double up and left", 188, "╝", kDouble, kNone, kDouble, kNone},
    {"double up single left", 189, "╜", kDouble, kNone, kSingle, kNone},
    {"single up double left", 190, "╛", kSingle, kNone, kDouble, kNone},
    {"single down and left", 191, "┐", kNone, kSingle, kSingle, kNone},
    {"single up and right", 192, "└", kSingle, kNone, kNone, kSingle},
    {"single up and horizontal", 193, "┴", kSingle, kNone, kSingle, kSingle},
    {"single down and horizontal", 194, "┬", kNone, kSingle, kSingle, kSingle},
    {"single vertical and right", 195, "├", kSingle, kSingle, kNone, kSingle},
    {"single horizontal", 196, "─", kNone, kNone, kSingle, kSingle},
    {"single cross", 197, "┼", kSingle, kSingle, kSingle, kSingle},
    {"single vertical double right", 198, "╞", kSingle, kSingle, kNone, kDouble},
    {"double vertical single right", 199, "╟", kDouble, kDouble, kNone, kSingle},
    {"double up and right", 200, "╚", kDouble, kNone, kNone, kDouble},
    {"double down and right", 201, "╔", kNone, kDouble, kNone, kDouble},
    {"double up and horizontal", 202, "╩", kDouble, kNone, kDouble, kDouble},
    {"double down and horizontal", 203, "╦", kNone, kDouble, kDouble, kDouble},
    {"double vertical and right", 204, "╠", kDouble, kDouble, kNone, kDouble},
    {"double horizontal", 205, "═", kNone, kNone, kDouble, kDouble},
    {"double cross", 206, "╬", kDouble, kDouble, kDouble, kDouble},
    {"single up double horizontal", 207, "╧", kSingle, kNone, kDouble, kDouble},
    {"double up single horizontal", 208, "╨", kDouble, kNone, kSingle, kSingle},
    {"single down double horizontal", 209, "╤", kNone, kSingle, kDouble, kDouble},
    {"double down single horizontal", 210, "╥", kNone, kDouble, kSingle, kSingle},
    {"double up single right", 211, "╙", kDouble, kNone, kNone, kSingle},
    {"single up double right", 212, "╘", kSingle, kNone, kNone, kDouble},
    {"single down double right", 213, "╒", kNone, kSingle, kNone, kDouble},
    {"double down single right", 214, "╓", kNone, kDouble, kNone, kSingle},
    {"double vertical single horizontal", 215, "╫", kDouble, kDouble, kSingle, kSingle},
    {"single vertical double horizontal", 216, "╪", kSingle, kSingle, kDouble, kDouble},
    {"single up and left", 217, "┘", kSingle, kNone, kSingle, kNone},
    {"single down and right", 218, "┌", kNone, kSingle, kNone, kSingle},
};

// Each side of a box character must be crossed exactly where its neighbour's
// matching side is, or the lines of a box would not meet.
TEST(FontBoxCharacters, LinesLeaveTheCellWhereNeighboursPickThemUp) {
    for (const BoxCase& box : kBoxCases) {
        const GlyphRows& glyph = fontGlyph(box.code);
        // Each set collects the inked positions along one edge: columns for top and bottom, rows
        // for left and right. For code 181 the table asks for top {3}, bottom {3}, left {2, 4} and
        // an empty right, so stray ink on an edge fails as well as a missing line.
        std::set<int> top, bottom, left, right;
        for (int i = 0; i < 8; ++i) {
            if (ink(glyph, i, 0)) top.insert(i);
            if (ink(glyph, i, 7)) bottom.insert(i);
            if (ink(glyph, 0, i)) left.insert(i);
            if (ink(glyph, 7, i)) right.insert(i);
        }
        EXPECT_EQ(top, crossings(box.up)) << box.name << ": top edge";
        EXPECT_EQ(bottom, crossings(box.down)) << box.name << ": bottom edge";
        EXPECT_EQ(left, crossings(box.left)) << box.name << ": left edge";
        EXPECT_EQ(right, crossings(box.right)) << box.name << ": right edge";
        EXPECT_EQ(characterAsUtf8(box.code), box.utf8) << box.name;
    }
}

// A stroke that reaches only one edge is a dangling stub, and one that reaches
// none is a stray dot: every connected run of ink has to join two sides, which
// is what makes corners turn and junctions branch in the drawn directions.
TEST(FontBoxCharacters, EveryStrokeConnectsTwoSides) {
    for (const BoxCase& box : kBoxCases) {
        const GlyphRows& glyph = fontGlyph(box.code);
        // Pixels already assigned to a run, indexed row first, whereas ink takes x first.
        std::array<std::array<bool, 8>, 8> seen{};
        for (int startY = 0; startY < 8; ++startY) {
            for (int startX = 0; startX < 8; ++startX) {
                if (!ink(glyph, startX, startY) || seen[startY][startX]) continue;
                std::set<char> sides;
                std::vector<std::pair<int, int>> pending{{startX, startY}};
                seen[startY][startX] = true;
                // Flood fill from the starting pixel, using a vector as a stack. A pixel is marked
                // seen when it is pushed, not when it is popped, so it is pushed at most once.
                while (!pending.empty()) {
                    auto [x, y] = pending.back();
                    pending.pop_back();
                    if (y == 0) sides.insert('T');
                    if (y == 7) sides.insert('B');
                    if (x == 0) sides.insert('L');
                    if (x == 7) sides.insert('R');
                    // Only the four direct neighbours count as connected; strokes that touch just
                    // at a corner are separate runs.
                    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (const auto& step : steps) {
                        int nx = x + step[0], ny = y + step[1];
                        // This test has to come before ink, which would index or shift out of
                        // range for a neighbour outside the cell.
                        if (nx < 0 || ny < 0 || nx > 7 || ny > 7) continue;
                        if (!ink(glyph, nx, ny) || seen[ny][nx]) continue;
                        seen[ny][nx] = true;
                        pending.emplace_back(nx, ny);
                    }
                }
                EXPECT_GE(sides.size(), 2u)
                    << box.name << ": stroke through (" << startX << "," << startY << ")";
            }
        }
    }
}

TEST(FontText, CharactersAsUtf8) {
    struct Case {
        const char* name;
        unsigned char code;
        std::string_view utf8;
    };
    // Codes without a glyph are expected to become a space, not an empty string or the raw byte.
    // Codes 175 and 219 pin both ends of the upper drawn range.
    const Case cases[] = {
        {"space", ' ', " "},
        {"first printable", '!', "!"},
        {"letter", 'Q', "Q"},
        {"backslash", '\\', "\\"},
        {"last printable", '~', "~"},
        {"light shade", 176, "░"},
        {"medium shade", 177, "▒"},
        {"dark shade", 178, "▓"},
        {"nul", 0, " "},
        {"control", 7, " "},
        {"delete", 127, " "},
        {"just below the shades", 175, " "},
        {"just past the boxes", 219, " "},
        {"top of the set", 255, " "},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(characterAsUtf8(test.code), test.utf8) << test.name;
    }
}

}  // namespace
}  // namespace skel
