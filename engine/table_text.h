#pragma once

#include <string_view>

namespace skel {

// The two-line status panel at rows 19 and 20, column 27: every first line is
// 8 characters and every second 9, so each pair covers the one before.
void showStatus(std::string_view first, std::string_view second);
// A message at row 25 from column 1, printed staying on the line so that the
// screen never scrolls.
void showMessage(std::string_view text);
// Every tone of the game sounds only while the sound is on.
void toneIfSoundOn(int frequencyHz, int durationTicks);

}  // namespace skel
