#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace skel {

// The speech client is a process of its own, started before the game opens
// anything, which alone holds the connection to speech-dispatcher: whatever
// the service does (never answers, answers what cannot be read, dies) and
// whatever the service's library does about it (it may end the process that
// calls it), the game's process is not touched. The two talk over a socket
// pair of packets, each a kind byte and a text.
namespace speech_packet {
// From the game: a line of the play, said in turn after those before it.
inline constexpr char kSay = 'S';
// From the game: a line about the cursor, which stops the one before it.
inline constexpr char kSayAboutCursor = 'C';
// From the game: a line of a description asked for, stale at the next key.
inline constexpr char kSayDescription = 'D';
// From the game: a key was taken; what it makes stale (the cursor's line, a
// description) is stopped, the play's lines not yet heard are not.
inline constexpr char kKeyTaken = 'K';
// From the game: everything said stops at once.
inline constexpr char kSilence = 'X';
// From the game: the voice's rate and volume, "RATE VOLUME", "-" for one
// left as the service has it; taken up before the next line.
inline constexpr char kVoice = 'V';
// From the client: the service is reached.
inline constexpr char kReady = 'R';
// From the client, with the reason: speech is lost for good.
inline constexpr char kFailed = 'F';
}  // namespace speech_packet

// How long a call into the service may go unanswered before speech counts as
// lost.
inline constexpr int kServiceSilentMs = 2000;

struct SpeechClient {
    pid_t pid = -1;
    int fd = -1;
};

// Starts the client; nothing on failure, with a one-line reason. To be called
// while the program has no other thread and nothing open but the standard
// descriptors.
std::optional<SpeechClient> startSpeechClient(std::string& error);

// Starts the client once the game runs (speech turned on in the settings
// panel): this program again, run afresh with kClientArgument, so that the
// client has none of the game's threads or files whatever the game has open.
// Nothing on failure, with a one-line reason.
std::optional<SpeechClient> spawnSpeechClient(std::string& error);

// The first argument of a client spawnSpeechClient started; the second is
// the game's process id.
inline constexpr const char* kClientArgument = "--be-speech-client";

// For the program's entry, before anything else: when the arguments are
// those of a spawned client, it runs as one and never returns; any other
// arguments return at once.
void runSpawnedSpeechClient(int argc, char** argv);

// What the service's library gave as its reason, made one line, without a
// sentence cut off where the library had nothing more to add.
std::string speechReason(const char* text);

}  // namespace skel
