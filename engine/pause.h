#pragma once

namespace skel {

// Throws away waiting keys, then lets delaySetting counting steps pass.
void pauseForDelay();
// Every tone of the game sounds only while the sound is on.
void toneIfSoundOn(int frequencyHz, int durationTicks);

}  // namespace skel
