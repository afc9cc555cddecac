#pragma once

#include <string_view>

namespace skel {

// The two words of the status panel at rows 19 and 20, column 27: every first
// word is 8 characters and every second 9, so each pair covers the one before.
struct StatusWords {
    std::string_view first;
    std::string_view second;
};

inline constexpr StatusWords kYourPlay{"YOUR    ", "PLAY     "};
inline constexpr StatusWords kComputerTurn{"COMPUTER", "TURN     "};
inline constexpr StatusWords kComputerDraw{"COMPUTER", "DRAW     "};
inline constexpr StatusWords kPileExhausted{"PILE    ", "EXHAUSTED"};
inline constexpr StatusWords kChangeSuit{"CHANGE  ", "SUIT     "};
inline constexpr StatusWords kSuitChange{"SUIT    ", "CHANGE   "};

void showStatus(const StatusWords& status);
// A message at row 25 from column 1, printed staying on the line so that the
// screen never scrolls.
void showMessage(std::string_view text);

}  // namespace skel
