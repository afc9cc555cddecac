#pragma once

// The picture a card face must show, built from the table of its elements
// and the glyph data, for comparing with what was drawn.

#include <array>
#include <vector>

#include "tests/display/display_fixture.h"

namespace skel::test {

inline constexpr int kUntouched = -1;

struct PipPlace {
    int dx;
    int dy;
    bool upright;
};

// The pips of every value as the card's picture requires them.
inline std::vector<PipPlace> pipPlaces(int value) {
    auto up = [](int dx, int dy) { return PipPlace{dx, dy, true}; };
    auto down = [](int dx, int dy) { return PipPlace{dx, dy, false}; };
    switch (value) {
        case 1:
            return {up(17, 20)};
        case 2:
            return {up(17, 8), down(17, 32)};
        case 3:
            return {up(17, 20), up(17, 8), down(17, 32)};
        case 4:
            return {up(10, 8), up(24, 8), down(10, 32), down(24, 32)};
        case 5:
            return {up(17, 20), up(10, 8), up(24, 8), down(10, 32), down(24, 32)};
        case 6:
            return {up(10, 20), up(24, 20), up(10, 8), up(24, 8), down(10, 32), down(24, 32)};
        case 7:
            return {up(17, 14), up(10, 20),   up(24, 20),  up(10, 8),
                    up(24, 8),  down(10, 32), down(24, 32)};
        case 8:
            return {up(17, 14), up(10, 20),   up(24, 20),   up(10, 8),
                    up(24, 8),  down(17, 26), down(10, 32), down(24, 32)};
        case 9:
            return {up(17, 20),   up(10, 16),   up(24, 16),   up(10, 8),   up(24, 8),
                    down(10, 24), down(24, 24), down(10, 32), down(24, 32)};
        case 10:
            return {up(17, 12),   up(10, 16),   up(24, 16),   up(10, 8),    up(24, 8),
                    down(17, 28), down(10, 24), down(24, 24), down(10, 32), down(24, 32)};
        case 11:
            return {up(17, 20),   up(17, 12),   up(10, 16),   up(24, 16),   up(10, 8),   up(24, 8),
                    down(17, 28), down(10, 24), down(24, 24), down(10, 32), down(24, 32)};
        default:
            return {};
    }
}

// The card as a 40 x 49 picture relative to its top-left point, built from
// the table of its elements; kUntouched marks the two rows under the face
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
    stamp(2, 10, true);
    stamp(32, 30, false);
    for (const PipPlace& pip : pipPlaces(value)) stamp(pip.dx, pip.dy, pip.upright);
    return card;
}

}  // namespace skel::test
