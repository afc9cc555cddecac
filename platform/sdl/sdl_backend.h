#pragma once

#include <memory>
#include <string>

#include "backend.h"

namespace skel {

struct WindowOptions {
    bool fullScreen = true;
    int scale = 0;  // window size: scale x 320 by scale x 240; 0 picks one that fits the desktop
    std::string screenshotDir;  // F12's folder; empty: the user's pictures folder
};

// The real window, keyboard and speaker. Returns nothing, with the reason in
// error, when no window can be opened.
std::unique_ptr<Backend> makeSdlBackend(const WindowOptions& options, std::string& error);

}  // namespace skel
