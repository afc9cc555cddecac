#pragma once

namespace skel {

// Throws away waiting keys, then lets delaySetting counting steps pass.
void pauseForDelay();

}  // namespace skel
