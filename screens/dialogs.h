#pragma once

#include <string>

namespace skel {

void setDelay();
void toggleSound();
void confirmQuit();

// The digit a key is, or 0 for any other key (as the menu and the delay read
// a key typed as a number).
int numericValue(const std::string& key);

}  // namespace skel
