#pragma once

#include <array>

namespace skel::testing {

// Where the cards of a hand stand, as read off the golden picture of a
// 25-card hand (tests/display/golden/hand25.png): the left edge of each of
// the 18 places of a row (the card's black separator column) and the top row
// of each of the two rows of cards.
inline constexpr std::array<int, 18> kCardLeftX = {1,   17,  33,  49,  65,  81,  97,  113, 129,
                                                   145, 161, 177, 193, 209, 225, 241, 257, 273};
inline constexpr std::array<int, 2> kCardTopY = {10, 65};

}  // namespace skel::testing
