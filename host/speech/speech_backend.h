#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/speech/speech_client.h"
#include "pc/backend.h"

namespace skel {

// What the window shows when speech cannot be had, at start or later.
extern const char* const kNoSpeechNotice;

// Speaks the narration through the speech client (speech_client.h), and hands
// everything else to the backend it wraps. The game never waits on the
// client: a service that cannot be had, or is lost later, is told once on
// standard error and in the window as soon as the client finds it, and the
// game plays on without speech.
std::unique_ptr<Backend> makeSpeakingBackend(std::unique_ptr<Backend> inner, SpeechClient client);

// The speech's rate and volume the player chose (-100 to 100 each), sent to
// the service before the next line; one left out stays as the service's own
// configuration has it.
void setSpeechVoice(std::optional<int> rate, std::optional<int> volume);

}  // namespace skel
