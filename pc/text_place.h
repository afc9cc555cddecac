#pragma once

#include <string_view>

#include "pc/services.h"

namespace skel {

// Where a text stands on the screen: its row and first column (from 1) and
// the text itself, one cell a character. A printer that says where its text
// stands with one of these prints from it, and whatever maps a point of the
// screen to that text reads the same place, so the two cannot drift apart.
struct TextPlace {
    int row = 0;
    int column = 0;
    std::string_view text;

    constexpr int lastColumn() const { return column + static_cast<int>(text.size()) - 1; }

    // The place of a part of the text, at its first occurrence; a part the
    // text does not hold is no place (substr throws, which a constant
    // expression cannot do, so a wrong part fails the build).
    constexpr TextPlace part(std::string_view of) const {
        std::size_t at = text.find(of);
        return TextPlace{row, column + static_cast<int>(at), text.substr(at, of.size())};
    }
};

// Prints the text where its place says.
inline void printAt(const TextPlace& place, bool endLine) {
    locate(place.row, place.column);
    printText(place.text, endLine);
}

}  // namespace skel
