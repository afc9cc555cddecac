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

// The same for a window whose speech the player turns on and off as the game
// runs (turnSpeech), on at first when on says so: then through the client
// started for it, or, without one, told as lost for error.
std::unique_ptr<Backend> makeSwitchedSpeakingBackend(std::unique_ptr<Backend> inner, bool on,
                                                     std::optional<SpeechClient> client,
                                                     const std::string& error);

// Speech turned on or off at once, from the game's thread. Off, what was
// being said stops and nothing more is sent; on, a client is started when
// none is running (or the one before was lost), without waiting for it: the
// lines go to it as soon as it has reached the service, and a service that
// cannot be had is told as at the start.
void turnSpeech(bool on);

// The speech's rate and volume the player chose (-100 to 100 each), sent to
// the service before the next line; one left out stays as the service's own
// configuration has it.
void setSpeechVoice(std::optional<int> rate, std::optional<int> volume);

}  // namespace skel
