#pragma once

namespace skel {

void setDelay();
void toggleSound();
void confirmQuit();

}  // namespace skel
