#pragma once

#include <string>

#include "pc/text_place.h"

namespace skel {

// The questions on the message line, and the answers in them a click stands
// for.
inline constexpr TextPlace kDelayQuestion{25, 10, "Set delay (1-9):"};
inline constexpr TextPlace kDelayOne = kDelayQuestion.part("1");
inline constexpr TextPlace kDelayNine = kDelayQuestion.part("9");
// The current digit after the question, past printNumber's sign place.
inline constexpr int kDelayDigitColumn = kDelayQuestion.lastColumn() + 2;
inline constexpr TextPlace kQuitQuestion{25, 4, "Do you really want to quit (Y/N)? "};
inline constexpr TextPlace kQuitYes = kQuitQuestion.part("Y");
inline constexpr TextPlace kQuitNo = kQuitQuestion.part("N");

void setDelay();
void toggleSound();
void confirmQuit();

// The digit a key is, or 0 for any other key (as the menu and the delay read
// a key typed as a number).
int numericValue(const std::string& key);

}  // namespace skel
