#pragma once

namespace skel {

// One digit of the delay the player sets (1..9) is this many counting steps.
inline constexpr int kDelayUnit = 500;

// Throws away waiting keys, then lets delaySetting counting steps pass.
void pauseForDelay();
// Every tone of the game sounds only while the sound is on.
void toneIfSoundOn(int frequencyHz, int durationTicks);

}  // namespace skel
