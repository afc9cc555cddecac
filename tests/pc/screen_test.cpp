/*
 * Tests Screen, a display of 40 by 25 characters and 320 by 200 pixels, through its public calls:
 * printing at a cursor, the two modes and their palettes, drawing, packed images, blocks of one
 * byte a pixel, and the reports sent to a print listener. A new Screen starts in text mode, so the
 * graphics tests call setGraphicsMode before they draw. Results are read back with pixel, which
 * counts x and y from 0, and with asText, which gives the rows as UTF-8 strings, while locate
 * counts rows and columns from 1. PrintRecord rebuilds the text from the listener's calls so that
 * it can be compared with asText.
 */
#include "pc/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/colours.h"
#include "pc/font.h"

namespace skel {
namespace {

// Takes a row number counted from 1, as locate does. The string holds UTF-8 bytes, so substr
// offsets equal columns only as long as the characters before them are ASCII.
std::string row(const Screen& screen, int r) {
    return screen.asText()[static_cast<std::size_t>(r - 1)];
}

TEST(ScreenText, PrintsWrapsAndNeverScrollsRow25) {
    Screen screen;
    screen.printText("Mixing the deck ", false);
    // The 16 characters of the first text and 44 pairs make 104, which is two full rows and 24
    // characters of row 3.
    for (int i = 0; i < 44; ++i) screen.printText(". ", false);
    // An empty text that ends its line still moves the cursor, here from row 3 to row 4, column 1.
    screen.printText("", true);
    EXPECT_EQ(row(screen, 1), "Mixing the deck . . . . . . . . . . . . ");
    EXPECT_EQ(row(screen, 2), ". . . . . . . . . . . . . . . . . . . . ");
    EXPECT_EQ(row(screen, 3), ". . . . . . . . . . . .                 ");
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 1);

    // A text that fills a row exactly and ends its line leaves no empty row.
    screen.locate(5, 1);
    screen.printText(std::string(40, 'x'), true);
    EXPECT_EQ(screen.cursorRow(), 6);

    // Columns 38 to 40 take "abc", and "de" goes on at column 1 of the same row. Ending the line
    // there returns the cursor to column 1 of row 25, so Z replaces the d. Had the screen
    // scrolled, "abc" would stand in row 24.
    screen.locate(25, 38);
    screen.printText("abcde", true);
    screen.printText("Z", false);
    EXPECT_EQ(row(screen, 25).substr(0, 3), "Ze ");
    EXPECT_EQ(row(screen, 25).substr(37), "abc");
    EXPECT_EQ(row(screen, 24), std::string(40, ' '));
}

TEST(ScreenText, NumbersLocateAndTab) {
    Screen screen;
    screen.locate(23, 27);
    screen.printText("Hand", false);
    screen.printNumber(10, false);
    // The shorter number must wipe out the longer one. Numbers print with a leading space, or a
    // minus sign, and a trailing space, so " 10 " fills columns 31 to 34 and the space after the 9
    // covers the old 0 in column 33.
    screen.locate(23, 27);
    screen.printText("Hand", false);
    screen.printNumber(9, false);
    EXPECT_EQ(row(screen, 23).substr(26), "Hand 9        ");
    // The previous print ended in column 33, so the cursor stands at 34 and the minus sign lands
    // at string index 33.
    screen.locate(2, 0);  // the column stays
    screen.printNumber(-25, false);
    EXPECT_EQ(row(screen, 2).substr(33, 4), "-25 ");
    screen.locate(3, 1);
    screen.tabTo(14);
    screen.printText("(Q)", false);
    EXPECT_EQ(row(screen, 3).substr(13, 3), "(Q)");
}

TEST(ScreenText, TextModeColoursAndBoxCharacters) {
    Screen screen;
    screen.setTextColour(14);
    screen.locate(5, 6);
    // The bytes are character codes of the font, which asText turns into the matching Unicode box
    // characters.
    screen.printText("\xC9\xCD\xBB", false);
    EXPECT_EQ(row(screen, 5).substr(5), "╔═╗" + std::string(32, ' '));
    // The glyph is drawn in the text colour on black.
    const GlyphRows& glyph = fontGlyph(0xCD);
    // Code 0xCD is the second of the three characters, so it stands in column 7 of row 5 and its
    // cell starts at pixel 48, 32. The highest bit of a glyph row is its leftmost pixel.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool ink = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
            ASSERT_EQ(screen.pixel(6 * 8 + x, 4 * 8 + y), ink ? 14 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(screen.palette().size(), 16u);
    // Setting the mode again also drops the colour 14 chosen above and returns to 7.
    screen.setTextMode();
    EXPECT_EQ(screen.textColour(), 7);
}

// Each colour's name is the colour the palette shows for it.
TEST(ScreenPalette, NamesTheColoursItShows) {
    // One palette entry to check: the mode, the colour number used as an index, and the expected
    // value with red in the highest of its three bytes.
    struct Case {
        bool graphics;
        int colour;
        std::uint32_t rgb;
    };
    for (const Case& c : std::vector<Case>{
             {false, text_colour::kBlack, 0x000000},
             {false, text_colour::kBlue, 0x0000AA},
             {false, text_colour::kGreen, 0x00AA00},
             {false, text_colour::kCyan, 0x00AAAA},
             {false, text_colour::kRed, 0xAA0000},
             {false, text_colour::kMagenta, 0xAA00AA},
             {false, text_colour::kBrown, 0xAA5500},
             {false, text_colour::kLightGrey, 0xAAAAAA},
             {false, text_colour::kDarkGrey, 0x555555},
             {false, text_colour::kLightBlue, 0x5555FF},
             {false, text_colour::kLightGreen, 0x55FF55},
             {false, text_colour::kLightCyan, 0x55FFFF},
             {false, text_colour::kLightRed, 0xFF5555},
             {false, text_colour::kLightMagenta, 0xFF55FF},
             {false, text_colour::kYellow, 0xFFFF55},
             {false, text_colour::kWhite, 0xFFFFFF},
             {true, graphics_colour::kBlack, 0x000000},
             {true, graphics_colour::kCyan, 0x55FFFF},
             {true, graphics_colour::kMagenta, 0xFF55FF},
             {true, graphics_colour::kWhite, 0xFFFFFF},
         }) {
        // A new Screen for each case starts in text mode, so just the graphics cases have to
        // switch.
        Screen screen;
        if (c.graphics) screen.setGraphicsMode();
        EXPECT_EQ(screen.palette()[static_cast<std::size_t>(c.colour)], c.rgb)
            << (c.graphics ? "graphics " : "text ") << c.colour;
    }
}

// Text mode starts in the default colour; in graphics mode text is written
// in the ink, and a cleared screen is the background.
TEST(ScreenPalette, TextStartsInItsDefaultAndGraphicsInItsInk) {
    Screen screen;
    screen.setTextMode();
    EXPECT_EQ(screen.textColour(), text_colour::kDefault);
    screen.setGraphicsMode();
    screen.printText("A", false);
    // Pixel 3, 0 lies on the top row of the A's glyph and must be an inked one, or the check after
    // the clear would prove nothing.
    EXPECT_EQ(screen.pixel(3, 0), graphics_colour::kInk);
    screen.clearScreen();
    EXPECT_EQ(screen.pixel(3, 0), graphics_colour::kBackground);
}

// In graphics mode asText has to recognise characters from pixels. A cell that matches a glyph
// reads as that character, an empty one as a space, and one with other pixels as the shade
// character U+2592.
TEST(ScreenGraphics, TextCellsReadBackAndOtherPixelsShowAsShade) {
    Screen screen;
    screen.setGraphicsMode();
    screen.locate(1, 15);
    screen.printText(" YOUR HAND ", true);
    // A single pixel at y 8 is enough to turn the first cell of row 2 into shade. The box below,
    // at x 9 to 11 and y 17 to 19, lies inside the second cell of row 3.
    screen.setPixel(0, 8, 1);
    screen.fillBox(9, 17, 11, 19, 3);
    std::vector<std::string> text = screen.asText();
    EXPECT_EQ(text[0].substr(14, 11), " YOUR HAND ");
    // The shade character takes three bytes in UTF-8, so five bytes hold it and two spaces.
    EXPECT_EQ(text[1].substr(0, 5), "\u2592  ");
    // A white square is no character of the font.
    EXPECT_EQ(text[2].substr(0, 1), " ");
    EXPECT_EQ(text[2].substr(1, 3), "\u2592");
    EXPECT_EQ(screen.palette().size(), 4u);
}

TEST(ScreenGraphics, LinesBoxesAndClipping) {
    Screen screen;
    screen.setGraphicsMode();
    screen.drawBox(1, 1, 319, 4, 2);
    EXPECT_EQ(screen.pixel(1, 1), 2);
    EXPECT_EQ(screen.pixel(319, 4), 2);
    EXPECT_EQ(screen.pixel(160, 4), 2);
    // drawBox draws just the outline, so a pixel between the top edge at y 1 and the bottom edge
    // at y 4 stays 0.
    EXPECT_EQ(screen.pixel(160, 2), 0);
    EXPECT_EQ(screen.pixel(0, 1), 0);
    screen.fillBox(300, 190, 400, 250, 1);  // runs off the screen: clipped
    EXPECT_EQ(screen.pixel(319, 199), 1);
    EXPECT_EQ(screen.pixel(299, 199), 0);
    screen.drawLine(10, 10, 13, 13, 3);
    // Both end points belong to the line.
    for (int i = 10; i <= 13; ++i) EXPECT_EQ(screen.pixel(i, i), 3);
}

TEST(ScreenGraphics, CursorDiscIsAClosedRimFilledInside) {
    Screen screen;
    screen.setGraphicsMode();
    // The rim is drawn in colour 3 first because paintRegion spreads colour 2 from the centre
    // until it meets colour 3. A gap in the rim would let the paint out.
    screen.drawCircle(90, 75, 3, 3);
    screen.paintRegion(90, 75, 2, 3);
    std::array<std::uint8_t, 204> image{};
    screen.getImage(87, 72, 93, 78, image);
    // An image starts with its width in bits, 7 pixels of 2 bits making 14, and then its height of
    // 7 rows at byte 2.
    EXPECT_EQ(image[0], 14);
    EXPECT_EQ(image[2], 7);
    int rim = 0;
    int inside = 0;
    for (int y = 72; y <= 78; ++y) {
        for (int x = 87; x <= 93; ++x) {
            rim += screen.pixel(x, y) == 3;
            inside += screen.pixel(x, y) == 2;
        }
    }
    EXPECT_GT(rim, 8);
    EXPECT_GT(inside, 8);
    EXPECT_EQ(screen.pixel(90, 75), 2);
    EXPECT_EQ(screen.pixel(87, 72), 0);  // black corners
    EXPECT_EQ(screen.pixel(86, 75), 0);  // the paint stayed inside
    EXPECT_EQ(screen.pixel(94, 75), 0);
    // The image uses 18 bytes: the header and 7 rows of 2 bytes.
    EXPECT_TRUE(std::all_of(image.begin() + 18, image.end(), [](auto b) { return b == 0; }));
}

TEST(ScreenGraphics, PutImageCopyXorAndBufferBounds) {
    Screen screen;
    screen.setGraphicsMode();
    // 3x2 image: row 0 = 1 2 3, row 1 = 3 0 1
    const std::array<std::uint8_t, 8> image = {6, 0, 2, 0, 0b01101100, 0, 0b11000100, 0};
    // The box gives the pixels under the image colour 2, so Xor has something to combine with: 1
    // becomes 3 and 0 becomes 2. Drawing the same image again restores the 2, while Copy replaces
    // it even where the image holds 0.
    screen.fillBox(10, 10, 12, 11, 2);
    screen.putImage(10, 10, image, PutMode::Xor);
    EXPECT_EQ(screen.pixel(10, 10), 1 ^ 2);
    EXPECT_EQ(screen.pixel(11, 11), 0 ^ 2);
    screen.putImage(10, 10, image, PutMode::Xor);
    EXPECT_EQ(screen.pixel(10, 10), 2);
    EXPECT_EQ(screen.pixel(12, 11), 2);
    screen.putImage(10, 10, image, PutMode::Copy);
    EXPECT_EQ(screen.pixel(12, 10), 3);
    EXPECT_EQ(screen.pixel(11, 11), 0);
    EXPECT_EQ(screen.pixel(13, 10), 0);  // bits beyond the width are not drawn

    // A header that claims more rows than the buffer holds draws only what is there.
    const std::array<std::uint8_t, 6> shortImage = {6, 0, 200, 0, 0b11111100, 0};
    // The header claims 200 rows, but the single data byte 11 11 11 00 gives just the three pixels
    // of colour 3 in the first one.
    screen.putImage(100, 100, shortImage, PutMode::Copy);
    EXPECT_EQ(screen.pixel(100, 100), 3);
    EXPECT_EQ(screen.pixel(100, 101), 0);
    // Off the screen's edge: clipped.
    screen.putImage(318, 199, image, PutMode::Copy);
    EXPECT_EQ(screen.pixel(318, 199), 1);
    EXPECT_EQ(screen.pixel(319, 199), 2);

    // getImage never writes past the buffer it is given.
    std::array<std::uint8_t, 10> small{};
    small.fill(0xAA);
    // These 8 by 8 pixels would need 4 header bytes and 16 data bytes. The span offers 8, and the
    // array's last two bytes stand behind it as guards.
    screen.getImage(0, 0, 7, 7, std::span<std::uint8_t>(small.data(), 8));
    EXPECT_EQ(small[8], 0xAA);
    EXPECT_EQ(small[9], 0xAA);
}

// A block goes on and comes off only when it lies wholly on the graphics
// screen and the buffer has its size; otherwise nothing at all is copied.
TEST(ScreenGraphics, BlocksCopyOnlyWhollyOnTheScreen) {
    Screen screen;
    screen.setGraphicsMode();
    std::vector<std::uint8_t> block(21 * 3);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i % 4);
    // The block reaches the bottom right corner exactly: 299 + 21 is 320 and 197 + 3 is 200.
    ASSERT_TRUE(screen.copyBlockIn(299, 197, 21, 3, block));
    // The filler 9 cannot occur in the block, whose values run from 0 to 3, so a byte left
    // uncopied shows up.
    std::vector<std::uint8_t> back(block.size(), 9);
    ASSERT_TRUE(screen.copyBlockOut(299, 197, 21, 3, back));
    EXPECT_EQ(back, block);
    EXPECT_EQ(screen.pixel(298, 197), 0);
    // Pixels are stored row by row without a header, so index 21 starts the second row and index
    // 62 is the last pixel.
    EXPECT_EQ(screen.pixel(299, 198), block[21]);
    EXPECT_EQ(screen.pixel(319, 199), block[62]);
    // Only rows drawn on are cleared again, so a block must mark its rows.
    screen.clearScreen();
    EXPECT_EQ(screen.pixel(319, 199), 0);

    // A call that must be refused, with the size of the buffer it is given. The sizes are 63 bytes
    // for a 21 by 3 block unless the size itself is the fault, so each position case fails by its
    // position alone.
    struct Case {
        const char* name;
        int x, y, width, height;
        std::size_t bytes;
    };
    const Case refused[] = {
        {"one column past the right", 300, 0, 21, 3, 63},
        {"one row past the bottom", 0, 198, 21, 3, 63},
        {"left of the screen", -1, 0, 21, 3, 63},
        {"above the screen", 0, -1, 21, 3, 63},
        {"buffer too small", 0, 0, 21, 3, 62},
        {"buffer too large", 0, 0, 21, 3, 64},
        {"no width", 0, 0, 0, 3, 0},
        {"negative height", 0, 0, 21, -3, 0},
        {"at the int range's end", INT_MAX, INT_MAX, INT_MAX, INT_MAX, 1},
    };
    // Ones on a cleared screen and sevens in the output buffer make even a partial copy visible.
    std::vector<std::uint8_t> ones(64, 1);
    for (const Case& c : refused) {
        std::vector<std::uint8_t> out(c.bytes, 7);
        EXPECT_FALSE(screen.copyBlockIn(c.x, c.y, c.width, c.height,
                                        std::span<const std::uint8_t>(ones.data(), c.bytes)))
            << c.name;
        EXPECT_FALSE(screen.copyBlockOut(c.x, c.y, c.width, c.height, out)) << c.name;
        EXPECT_EQ(out, std::vector<std::uint8_t>(c.bytes, 7)) << c.name;
    }
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) ASSERT_EQ(screen.pixel(x, y), 0) << x << "," << y;
    }
    screen.setTextMode();
    // The position and size were accepted in graphics mode, so the refusal comes from the mode.
    EXPECT_FALSE(screen.copyBlockIn(0, 0, 21, 3, block));
    EXPECT_FALSE(screen.copyBlockOut(0, 0, 21, 3, back));
}

// Keeps what a print listener is told, one character a cell.
class PrintRecord final : public PrintListener {
  public:
    // Fills the rows with spaces before the first report, which also sets clears to 1. Tests that
    // count clears start from that 1.
    PrintRecord() { screenCleared(); }
    // Takes one run of text within a single row. Text that wraps must therefore arrive as separate
    // calls, and replacing as many characters as the text has keeps the row 40 long.
    void textPrinted(int row, int column, std::string_view text) override {
        ASSERT_TRUE(row >= 1 && row <= 25 && column >= 1) << row << "," << column;
        ASSERT_LE(column - 1 + static_cast<int>(text.size()), 40) << "past the row: " << text;
        rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(column - 1),
                                                        text.size(), text);
    }
    void screenCleared() override {
        rows.assign(25, std::string(40, ' '));
        ++clears;
    }
    // The four cell numbers count from 1 and include both ends. The cells are blanked whatever the
    // fill colour was.
    void cellsFilled(int top, int left, int bottom, int right) override {
        fills.push_back({top, left, bottom, right});
        for (int r = top; r <= bottom; ++r) {
            rows[static_cast<std::size_t>(r - 1)].replace(
                static_cast<std::size_t>(left - 1), static_cast<std::size_t>(right - left + 1),
                static_cast<std::size_t>(right - left + 1), ' ');
        }
    }

    std::vector<std::string> rows;
    int clears = 0;
    // Each entry is top, left, bottom, right, in the order of the reports.
    std::vector<std::array<int, 4>> fills;
};

// Printed text, wraps, row 25 starting again at its column 1, a filled box
// over text and a clear: the listener's record reads as the screen does.
TEST(ScreenPrintListener, HearsTheTextAsTheScreenShowsIt) {
    Screen screen;
    PrintRecord record;
    screen.setPrintListener(&record);
    screen.printText("Mixing the deck ", false);
    for (int i = 0; i < 44; ++i) screen.printText(". ", false);
    screen.locate(5, 1);
    screen.printText(std::string(40, 'x'), false);
    // The 40 characters before filled row 5 without ending the line, so the y belongs in column 1
    // of row 6.
    screen.printText("y", false);
    screen.locate(25, 38);
    screen.printText("abcde", true);
    screen.printText("Z", false);
    EXPECT_EQ(record.rows, screen.asText()) << "text mode";

    screen.setGraphicsMode();
    // One clear comes from the record's constructor and one from the mode change.
    EXPECT_EQ(record.clears, 2) << "the mode's clear";
    screen.locate(1, 11);
    screen.printText(" SKELVANDRIUM RULES ", true);
    screen.locate(3, 2);
    screen.printText("Players get rid of cards by playing", true);
    screen.locate(25, 9);
    screen.printText(" Hit any key to continue ", false);
    EXPECT_EQ(record.rows, screen.asText()) << "graphics mode";
    // The box wipes the text in row 3 but leaves rows 1 and 25 readable. It also clears the lowest
    // pixel line of row 1, so the title still reads back just because its glyphs have no ink
    // there.
    screen.fillBox(7, 7, 313, 191, 0);
    EXPECT_EQ(record.rows, screen.asText()) << "after the page's box";
    screen.clearScreen();
    EXPECT_EQ(record.clears, 3);
    EXPECT_EQ(record.rows, screen.asText()) << "after a clear";
}

// Only the cells a box covers wholly are reported, clipped to the screen.
TEST(ScreenPrintListener, AFilledBoxReportsTheCellsItCoversWholly) {
    // The box is given as two corners in pixels, x before y, but the expected cells as top, left,
    // bottom, right.
    struct Case {
        const char* name;
        std::array<int, 4> box;
        std::vector<std::array<int, 4>> cells;
    };
    const std::vector<Case> cases = {
        {"one cell", {8, 8, 15, 15}, {{2, 2, 2, 2}}},
        {"corners given the other way", {15, 15, 8, 8}, {{2, 2, 2, 2}}},
        {"a pixel short of a cell", {9, 8, 15, 15}, {}},
        {"the rules page's box", {7, 7, 313, 191}, {{2, 2, 24, 39}}},
        {"past every edge", {-100, -100, 1000, 1000}, {{1, 1, 25, 40}}},
        {"the widest coordinates", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {{1, 1, 25, 40}}},
        {"off the screen", {-50, -50, -1, -1}, {}},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.setGraphicsMode();
        PrintRecord record;
        screen.setPrintListener(&record);
        screen.fillBox(c.box[0], c.box[1], c.box[2], c.box[3], 0);
        EXPECT_EQ(record.fills, c.cells) << c.name;
    }
    Screen text;
    PrintRecord record;
    text.setPrintListener(&record);
    text.fillBox(0, 0, 319, 199, 3);
    EXPECT_TRUE(record.fills.empty()) << "text mode draws no box";
}

}  // namespace
}  // namespace skel
