#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/colours.h"

namespace skel {

enum class ScreenMode { Text, Graphics };
enum class PutMode { Copy, Xor };

// Told of the text put on the screen as it is printed, for a listener that
// follows what the screen says without reading its pixels back. Pictures are
// not followed: only a filled box, which blanks whole cells, takes text away.
class PrintListener {
  public:
    virtual ~PrintListener() = default;
    // Characters printed on one row from the column on (row 1..25, column
    // 1..40); a text that runs past column 40 comes as one call a row.
    virtual void textPrinted(int row, int column, std::string_view text) = 0;
    // The whole screen was cleared; a change of mode clears it too.
    virtual void screenCleared() = 0;
    // A filled box covered the cells of these rows and columns wholly.
    virtual void cellsFilled(int top, int left, int bottom, int right) = 0;
};

// The emulated display: one 320x200 indexed framebuffer shared by the 40x25
// text mode (16 colours) and the 320x200 graphics mode (colours 0..3), with
// the text cursor and colour. Every drawing operation of the machine lives
// here; backends only present the finished pixels.
class Screen {
  public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;
    static constexpr int kRows = 25;
    static constexpr int kColumns = 40;

    Screen();

    void setTextMode();
    void setGraphicsMode();
    void clearScreen();
    ScreenMode mode() const { return mode_; }
    // nullptr removes the listener.
    void setPrintListener(PrintListener* listener) { printListener_ = listener; }
    // Whether the listener is told of printed text (it always is of clears
    // and fills): one that keeps no printed text for a while says so.
    void wantPrintedText(bool wanted) { printedTextWanted_ = wanted; }

    // Rows 1..25, columns 1..40; 0 leaves that coordinate as it is.
    void locate(int row, int column);
    void printText(std::string_view text, bool endLine);
    void printNumber(long value, bool endLine);
    void tabTo(int column);
    void setTextColour(int colour);
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    int textColour() const { return textColour_; }

    void drawLine(int x1, int y1, int x2, int y2, int colour = graphics_colour::kInk);
    void drawBox(int x1, int y1, int x2, int y2, int colour = graphics_colour::kInk);
    void fillBox(int x1, int y1, int x2, int y2, int colour = graphics_colour::kInk);
    void drawCircle(int cx, int cy, int radius, int colour);
    void paintRegion(int x, int y, int fillColour, int borderColour);
    void setPixel(int x, int y, int colour);
    int pixel(int x, int y) const;  // 0 outside the screen

    // Image buffers: 16-bit width in bits, 16-bit height (low byte first),
    // then rows of 2-bit pixels, each row a whole number of bytes.
    void getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
    void putImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode);

    // A block of whole pixel bytes, row by row, copied off or onto the
    // graphics screen. Only a block wholly on the screen is copied; false
    // (and nothing done) otherwise, or in text mode, or for a buffer of
    // another size.
    bool copyBlockOut(int x, int y, int width, int height, std::span<std::uint8_t> block) const;
    bool copyBlockIn(int x, int y, int width, int height, std::span<const std::uint8_t> block);

    const std::array<std::uint8_t, kWidth * kHeight>& pixels() const { return pixels_; }
    // RGB of each colour index for the current mode (16 or 4 entries).
    std::span<const std::uint32_t> palette() const;
    // Rises with every change of pixels or mode, so a backend can tell whether
    // it needs to present again.
    std::uint64_t generation() const { return generation_; }

    // The screen as 25 lines of 40 characters (UTF-8).
    std::vector<std::string> asText() const;
    // One of those lines, row 1..25.
    std::string rowAsText(int row) const;

  private:
    bool holdsBlock(int x, int y, int width, int height, std::size_t bytes) const;

    struct Cell {
        std::uint8_t character = 32;
        std::uint8_t colour = text_colour::kDefault;
    };

    void putCharacter(unsigned char c);
    void tellPrinted(int row, int column, std::string_view text);
    void newLine();
    void drawCell(int row, int column, unsigned char c, int colour);
    void setPixelRaw(int x, int y, int colour);
    void fillRow(std::int64_t y, std::int64_t left, std::int64_t right, std::uint8_t ink);
    void fillRows(std::int64_t top, std::int64_t bottom, std::int64_t left, std::int64_t right,
                  std::uint8_t ink);
    void fillColumn(std::int64_t x, std::int64_t top, std::int64_t bottom, std::uint8_t ink);
    void traceLine(std::int64_t major0, int majorStep, std::int64_t majorLength, int majorExtent,
                   std::int64_t minor0, int minorStep, std::int64_t minorLength, int minorExtent,
                   std::uint8_t ink, bool majorIsY);
    int maxColour() const { return mode_ == ScreenMode::Text ? 15 : 3; }
    // Notes rows top..bottom (rows on the screen) as drawn on since the last clear.
    void markRows(std::int64_t top, std::int64_t bottom) {
        std::fill(dirtyRows_.begin() + top, dirtyRows_.begin() + bottom + 1, true);
    }
    void touch() { ++generation_; }

    ScreenMode mode_ = ScreenMode::Text;
    std::array<std::uint8_t, kWidth * kHeight> pixels_{};
    std::array<Cell, kRows * kColumns> cells_{};
    int row_ = 1;
    int column_ = 1;
    int textColour_ = text_colour::kDefault;
    std::uint64_t generation_ = 0;
    PrintListener* printListener_ = nullptr;
    bool printedTextWanted_ = true;
    // Rows that may hold a pixel other than 0; all of them until the first clear.
    std::array<bool, kHeight> dirtyRows_ = [] {
        std::array<bool, kHeight> rows{};
        rows.fill(true);
        return rows;
    }();
};

// The cells of one line of screen text: one character a cell, each a UTF-8
// sequence of one to four bytes.
std::vector<std::string> textCells(const std::string& line);

}  // namespace skel
