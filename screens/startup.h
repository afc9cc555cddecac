#pragma once

namespace skel {

void startUp();
[[noreturn]] void mainMenu();

}  // namespace skel
