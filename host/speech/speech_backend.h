#pragma once

#include <memory>
#include <string>

#include "pc/backend.h"

namespace skel {

// What the window shows when speech cannot be had, at start or later.
extern const char* const kNoSpeechNotice;

// Speaks the narration through speech-dispatcher, the service that screen
// readers use, and hands everything else to the backend it wraps. On failure
// returns nothing with a one-line reason, and the inner backend is left as it
// was.
std::unique_ptr<Backend> makeSpeakingBackend(std::unique_ptr<Backend>& inner, std::string& error);

}  // namespace skel
