/*
 * Maps window pixels back to screen pixels through two lookup tables, one for columns and one for
 * rows, and paints by walking them. The constructors settle the rectangle first and then build
 * both tables to its exact width and height, which the drawing loops and the click lookup rely on
 * when they index them. Full and partial drawing differ only in the band of rows they hand to the
 * one routine that writes pixels. After construction nothing here changes, so a new window size
 * needs a new object.
 */
#include "host/picture_scaler.h"

#include <algorithm>
#include <cstring>

#include "pc/screen.h"

namespace skel {
namespace {

// The average of two pixels, channel by channel, rounded down.
std::uint32_t mix(std::uint32_t a, std::uint32_t b) {
    // a & b holds the bits both share and a ^ b the bits that differ, so half the difference plus
    // the shared part is the average without overflow. The mask clears the lowest bit of each
    // byte, or halving would push it into the channel below. Bytes 5 and 8: the xor is 13, masked
    // 12, halved 6, plus 0 gives 6.
    return ((a ^ b) & 0xFEFEFEFEu) / 2 + (a & b);
}

PictureRect centred(int width, int height, int windowWidth, int windowHeight) {
    // When the leftover is odd, the division leaves the extra pixel at the right or the bottom.
    return PictureRect{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace

PictureRect pictureRect(int windowWidth, int windowHeight) {
    // Compares the shapes by cross-multiplying, without fractions. A 1920x1080 window gives 5760
    // >= 4320, so the height decides: the picture is 1440x1080 and starts at x = 240.
    if (windowWidth * 3 >= windowHeight * 4) {
        return centred(windowHeight * 4 / 3, windowHeight, windowWidth, windowHeight);
    }
    return centred(windowWidth, windowWidth * 3 / 4, windowWidth, windowHeight);
}

PictureScaler::PictureScaler(WindowScaling scaling, int windowWidth, int windowHeight) {
    // A negative size counts as zero; otherwise lines would turn a negative count into an enormous
    // reserve.
    windowWidth = std::max(0, windowWidth);
    windowHeight = std::max(0, windowHeight);
    // The largest whole factor at which both directions fit, 0 when either is smaller than the
    // screen. A window of 1000x700 gives 3, so Square shows 960x600 at (20, 50).
    int block = std::min(windowWidth / Screen::kWidth, windowHeight / Screen::kHeight);
    if (scaling == WindowScaling::Square && block > 0) {
        rect_ = centred(block * Screen::kWidth, block * Screen::kHeight, windowWidth, windowHeight);
    } else if (scaling == WindowScaling::Square) {
        // Too small for whole blocks: the screen's own shape, as large as fits.
        int width = std::min(windowWidth, windowHeight * Screen::kWidth / Screen::kHeight);
        rect_ = centred(width, width * Screen::kHeight / Screen::kWidth, windowWidth, windowHeight);
    } else {
        rect_ = pictureRect(windowWidth, windowHeight);
    }
    // The tables take their lengths from rect_, so they must be built after it is final.
    columns_ = lines(scaling, Screen::kWidth, rect_.width);
    rows_ = lines(scaling, Screen::kHeight, rect_.height);
}

PictureScaler::PictureScaler(WindowScaling scaling, const PictureRect& size)
    : rect_{0, 0, std::max(0, size.width), std::max(0, size.height)} {
    columns_ = lines(scaling, Screen::kWidth, rect_.width);
    rows_ = lines(scaling, Screen::kHeight, rect_.height);
}

// Sharp: every screen line becomes the same number of whole window lines, the
// largest that fits; the lines left over go one each between neighbouring
// screen lines, spread evenly, each the mix of its two neighbours. Smaller
// than the screen, and for the other scalings, nearest neighbour.
std::vector<PictureScaler::Line> PictureScaler::lines(WindowScaling scaling, int sourceCount,
                                                      int targetCount) {
    std::vector<Line> result;
    result.reserve(static_cast<std::size_t>(targetCount));
    // Window lines per screen line, rounded down; 0 means the target is smaller than the screen
    // and some lines are skipped.
    int block = targetCount / sourceCount;
    if (scaling != WindowScaling::Sharp || block == 0) {
        // Rounds down, and as i stays below targetCount the result stays below sourceCount.
        // Shrinking 320 to 160 shows columns 0, 2, 4 and so on.
        for (int i = 0; i < targetCount; ++i) result.push_back(Line{i * sourceCount / targetCount});
        return result;
    }
    // The remainder is below sourceCount, so it is at most gaps: no boundary ever needs more than
    // one blended line.
    int spare = targetCount - block * sourceCount;
    // Used as a divisor below, so sourceCount must be at least 2.
    int gaps = sourceCount - 1;
    // Blended lines between lines 0..b: spare * (b + 1) / gaps, rounded.
    auto blendsThrough = [&](int boundary) { return (2 * boundary * spare + gaps) / (2 * gaps); };
    for (int source = 0; source < sourceCount; ++source) {
        result.insert(result.end(), static_cast<std::size_t>(block), Line{source});
        if (source < gaps && blendsThrough(source + 1) > blendsThrough(source)) {
            result.push_back(Line{source, true});
        }
    }
    return result;
}

void PictureScaler::scale(std::span<const std::uint8_t> pixels,
                          const std::array<std::uint32_t, 256>& colours, std::uint32_t* target,
                          int pitch) const {
    if (rect_.width <= 0 || rect_.height <= 0) return;
    drawLines(pixels, colours, target, pitch, Band{0, rect_.height});
}

PictureScaler::Band PictureScaler::scaleScreenLines(std::span<const std::uint8_t> pixels,
                                                    const std::array<std::uint32_t, 256>& colours,
                                                    std::uint32_t* target, int pitch, int first,
                                                    int last) const {
    // Starts inside out, so that a range matching no row leaves from >= to.
    Band band{rect_.height, 0};
    if (rect_.width <= 0) return Band{};
    for (int y = 0; y < rect_.height; ++y) {
        const Line& line = rows_[static_cast<std::size_t>(y)];
        // A blend of line s shows s and s + 1.
        int lowest = line.blend ? first - 1 : first;
        if (line.source < lowest || line.source > last) continue;
        // Sources never decrease down the table, so the matching rows are contiguous and the band
        // holds no others.
        band.from = std::min(band.from, y);
        band.to = y + 1;
    }
    if (band.from >= band.to) return Band{};
    drawLines(pixels, colours, target, pitch, band);
    return band;
}

void PictureScaler::drawLines(std::span<const std::uint8_t> pixels,
                              const std::array<std::uint32_t, 256>& colours, std::uint32_t* target,
                              int pitch, Band band) const {
    auto rowAt = [&](int y) {
        // The target begins at the window's corner, not the picture's, hence both offsets. The row
        // is widened before the multiplication so that the product is not limited to int.
        return target + static_cast<std::ptrdiff_t>(rect_.y + y) * pitch + rect_.x;
    };
    std::size_t rowBytes = static_cast<std::size_t>(rect_.width) * sizeof(std::uint32_t);
    // Single lines first, each screen row worked out once and copied to the
    // window rows that repeat it; then the blended rows between them.
    for (int y = band.from; y < band.to; ++y) {
        const Line& line = rows_[static_cast<std::size_t>(y)];
        if (line.blend) continue;
        std::uint32_t* row = rowAt(y);
        // The row above is copied only if this call drew it; the first row of a band is therefore
        // worked out from the pixels.
        if (y > band.from && !rows_[static_cast<std::size_t>(y - 1)].blend &&
            rows_[static_cast<std::size_t>(y - 1)].source == line.source) {
            std::memcpy(row, rowAt(y - 1), rowBytes);
            continue;
        }
        const std::uint8_t* source = pixels.data() + line.source * Screen::kWidth;
        for (int x = 0; x < rect_.width; ++x) {
            const Line& column = columns_[static_cast<std::size_t>(x)];
            std::uint32_t colour = colours[source[column.source]];
            // Columns are blended here and rows afterwards, so a pixel where two blends cross
            // mixes four screen pixels.
            row[x] = column.blend ? mix(colour, colours[source[column.source + 1]]) : colour;
        }
    }
    // A band can begin or end with a blend whose neighbour lies outside it. That neighbour is read
    // back from the target, which must therefore still hold the earlier drawing in the same
    // colours. The bounds keep y - 1 and y + 1 inside the picture.
    for (int y = std::max(1, band.from); y < band.to && y + 1 < rect_.height; ++y) {
        if (!rows_[static_cast<std::size_t>(y)].blend) continue;
        std::uint32_t* row = rowAt(y);
        const std::uint32_t* above = rowAt(y - 1);
        const std::uint32_t* below = rowAt(y + 1);
        for (int x = 0; x < rect_.width; ++x) row[x] = mix(above[x], below[x]);
    }
}

std::optional<PictureScaler::Point> PictureScaler::screenPoint(int windowX, int windowY) const {
    int x = windowX - rect_.x;
    int y = windowY - rect_.y;
    if (x < 0 || y < 0 || x >= rect_.width || y >= rect_.height) return std::nullopt;
    // A blended pixel counts as the left or upper of the two it mixes.
    return Point{columns_[static_cast<std::size_t>(x)].source,
                 rows_[static_cast<std::size_t>(y)].source};
}

}  // namespace skel
