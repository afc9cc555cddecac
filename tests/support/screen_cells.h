#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pc/screen.h"

namespace skel::testing {

// The cells of one line of screen text, as the screen itself splits them.
inline std::vector<std::string> cellsOf(const std::string& line) {
    return textCells(line);
}

}  // namespace skel::testing
