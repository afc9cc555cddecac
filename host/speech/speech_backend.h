#pragma once

#include <memory>
#include <optional>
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

// The speech's rate and volume the player chose (-100 to 100 each), sent to
// the service before the next line; one left out stays as the service's own
// configuration has it.
void setSpeechVoice(std::optional<int> rate, std::optional<int> volume);

}  // namespace skel
