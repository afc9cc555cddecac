#pragma once

// The picture a card face must show, built from the pip places of the golden
// suit sheets and the glyph data, for comparing with what was drawn.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/display/display_fixture.h"
#include "tests/display/golden_picture.h"

namespace skel::test {

inline constexpr int kUntouched = -1;

struct PipPlace {
    int dx;
    int dy;
    bool upright;
    bool operator==(const PipPlace&) const = default;
};

// The pips each value shows, the two corner pips included, as the golden
// suit sheets have them drawn with the real art: the places where a 7 x 7
// window of a card's face is exactly the suit's pip, upright or inverted.
// They come from the pictures that were looked at, not from the drawing
// code, so a pip that moves in the code shows here as well as there. All are
// empty when the sheet or the art cannot be read.
inline const std::array<std::vector<PipPlace>, 12>& pipPlacesOfTheGoldens() {
    static const auto places = [] {
        std::array<std::vector<PipPlace>, 12> found{};
        // The real art's pips, read with the real glyph data in place for a
        // moment; a suit whose pip is its own mirror would not tell upright
        // from inverted, so the sheet of the first one that is not is read.
        const auto pattern = gs.glyphData;
        if (!loadBuiltGlyphData()) return found;
        int suit = 0;
        std::array<std::array<int, 7>, 7> upright{};
        for (int s = 1; s <= 4 && suit == 0; ++s) {
            bool mirrored = true;
            for (int r = 0; r < 7; ++r) {
                for (int c = 0; c < 7; ++c) {
                    upright[r][c] = pipPixel(s, r, c);
                    mirrored = mirrored && pipPixel(s, r, c) == pipPixel(s, 6 - r, c);
                }
            }
            if (!mirrored) suit = s;
        }
        gs.glyphData = pattern;
        PngPicture sheet;
        std::string error;
        if (suit == 0 || !readIndexedPng(goldenPath("suit" + std::to_string(suit)), sheet, error)) {
            return found;
        }
        auto windowIs = [&](int left, int top, bool upwards) {
            for (int r = 0; r < 7; ++r) {
                for (int c = 0; c < 7; ++c) {
                    auto at = static_cast<std::size_t>((top + r) * sheet.width + left + c);
                    if (sheet.pixels[at] != upright[upwards ? r : 6 - r][c]) return false;
                }
            }
            return true;
        };
        for (int value = 1; value <= 11; ++value) {
            auto [x, y] = placeOnSuitSheet(value);
            for (int dy = 0; dy + 7 <= 47; ++dy) {
                for (int dx = 1; dx + 7 <= 40; ++dx) {
                    for (bool upwards : {true, false}) {
                        if (windowIs(x + dx, y + dy, upwards)) {
                            found[value].push_back({dx, dy, upwards});
                        }
                    }
                }
            }
        }
        return found;
    }();
    return places;
}

// The card as a 40 x 49 picture relative to its top-left point, its pips
// where the goldens have them; kUntouched marks the two rows under the face
// that keep whatever the screen held.
using CardPicture = std::array<std::array<int, 40>, 49>;

inline CardPicture expectedCard(int value, int suit) {
    CardPicture card{};
    for (auto& row : card) row.fill(kUntouched);
    for (int dy = 0; dy <= 48; ++dy) card[dy][0] = 0;
    for (int dy = 0; dy <= 46; ++dy) {
        for (int dx = 1; dx <= 39; ++dx) card[dy][dx] = 3;
    }
    card[0][1] = card[0][39] = card[46][1] = card[46][39] = 0;
    int set = suit == 2 || suit == 3 ? 1 : 0;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            card[r][1 + c] = glyphPixel(set, value, r, c);
            card[39 + r][32 + c] = glyphPixel(set + 2, value, r, c);
        }
    }
    auto stamp = [&](int dx, int dy, bool upright) {
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                card[dy + r][dx + c] = pipPixel(suit, upright ? r : 6 - r, c);
            }
        }
    };
    for (const PipPlace& pip : pipPlacesOfTheGoldens()[value]) stamp(pip.dx, pip.dy, pip.upright);
    return card;
}

}  // namespace skel::test
