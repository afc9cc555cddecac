#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace skel::testing {

// The cells of one line of screen text: one character a cell, each a UTF-8
// sequence of one to four bytes.
inline std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < line.size();) {
        auto lead = static_cast<unsigned char>(line[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        cells.push_back(line.substr(i, length));
        i += length;
    }
    return cells;
}

}  // namespace skel::testing
