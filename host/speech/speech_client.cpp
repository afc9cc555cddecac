#include "host/speech/speech_client.h"

#include <fcntl.h>
#include <libspeechd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace skel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A service that never answers must not make the queue grow without end.
constexpr std::size_t kMostQueued = 256;
// Once the game has gone, what it left queued is still handed over for this
// long at most.
constexpr auto kLastWordsWait = 1000ms;
// The longest packet read; a longer line is cut (none of the game's comes
// near it).
constexpr std::size_t kLongestPacket = 8192;

struct Job {
    enum class Kind { Say, SayAboutCursor, SayDescription, CancelCursor, CancelAll, Voice };
    Kind kind = Kind::Say;
    std::string text;
};

// What the client's three threads share: the reader of the game's packets
// (the main thread), the speaker, which alone calls the service, and the
// watch on the speaker's calls.
struct Client {
    int fd = -1;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    bool gameGone = false;
    // When the call into the service now waiting began, and how many calls
    // began before.
    std::optional<Clock::time_point> callSince;
    unsigned long calls = 0;
};

Client* theClient = nullptr;

void send(char kind, std::string_view text = {}) {
    std::string packet(1, kind);
    packet += text;
    [[maybe_unused]] ssize_t sent =
        ::send(theClient->fd, packet.data(), packet.size(), MSG_NOSIGNAL);
}

// Speech is lost for good: the game is told, and the client ends at once,
// whatever call of the service's library is still waiting.
[[noreturn]] void fail(std::string_view reason) {
    send(speech_packet::kFailed, reason);
    _exit(0);
}

// Each call into the service is watched: one that has not come back in
// kServiceSilentMs means a service that has stopped answering.
template <typename Call>
auto watched(Call call) {
    {
        std::lock_guard lock(theClient->mutex);
        theClient->callSince = Clock::now();
        ++theClient->calls;
    }
    theClient->changed.notify_all();
    auto result = call();
    {
        std::lock_guard lock(theClient->mutex);
        theClient->callSince.reset();
    }
    theClient->changed.notify_all();
    return result;
}

void watch() {
    std::unique_lock lock(theClient->mutex);
    for (;;) {
        theClient->changed.wait(lock, [] { return theClient->callSince.has_value(); });
        unsigned long call = theClient->calls;
        auto due = *theClient->callSince + std::chrono::milliseconds(kServiceSilentMs);
        if (!theClient->changed.wait_until(
                lock, due, [call] { return !theClient->callSince || theClient->calls != call; })) {
            lock.unlock();
            fail("speech-dispatcher has not answered for " +
                 std::to_string(kServiceSilentMs / 1000) + " seconds");
        }
    }
}

SPDConnection* connect(const char* name) {
    char* reason = nullptr;
    SPDConnection* connection = watched([&] {
        return spd_open2("skelvandrium", name, nullptr, SPD_MODE_SINGLE, nullptr, 1, &reason);
    });
    if (connection == nullptr) fail(speechReason(reason));
    std::free(reason);
    return connection;
}

// "RATE VOLUME", each a number or "-" for one left as the service has it.
void setVoice(const std::string& voice, std::initializer_list<SPDConnection*> connections) {
    std::size_t blank = voice.find(' ');
    if (blank == std::string::npos) return;
    std::string rate = voice.substr(0, blank);
    std::string volume = voice.substr(blank + 1);
    for (SPDConnection* connection : connections) {
        if (rate != "-") spd_set_voice_rate(connection, std::atoi(rate.c_str()));
        if (volume != "-") spd_set_volume(connection, std::atoi(volume.c_str()));
    }
}

// Three connections, because cancelling works per connection: a line about
// the cursor stops the one before it, and a key stops a description, without
// cutting short what the game said about its play. Cursor lines go at text
// priority, which a line of the play interrupts; a description's lines go as
// the play's do, in turn, since the service drops text lines that crowd each
// other.
void speak() {
    SPDConnection* lines = connect("narration");
    SPDConnection* cursor = connect("cursor");
    SPDConnection* description = connect("description");
    // Whether the description's connection has anything to stop.
    bool describing = false;
    send(speech_packet::kReady);
    std::unique_lock lock(theClient->mutex);
    for (;;) {
        theClient->changed.wait(lock,
                                [] { return !theClient->jobs.empty() || theClient->gameGone; });
        if (theClient->jobs.empty()) break;
        Job job = std::move(theClient->jobs.front());
        theClient->jobs.pop_front();
        lock.unlock();
        bool said = watched([&] {
            switch (job.kind) {
                case Job::Kind::Say:
                    return spd_say(lines, SPD_MESSAGE, job.text.c_str()) >= 0;
                case Job::Kind::SayAboutCursor:
                    spd_cancel(cursor);
                    return spd_say(cursor, SPD_TEXT, job.text.c_str()) >= 0;
                case Job::Kind::SayDescription:
                    describing = true;
                    return spd_say(description, SPD_MESSAGE, job.text.c_str()) >= 0;
                case Job::Kind::CancelCursor:
                    spd_cancel(cursor);
                    if (describing) spd_cancel(description);
                    describing = false;
                    return true;
                case Job::Kind::CancelAll:
                    spd_cancel(lines);
                    spd_cancel(cursor);
                    spd_cancel(description);
                    describing = false;
                    return true;
                case Job::Kind::Voice:
                    setVoice(job.text, {lines, cursor, description});
                    return true;
            }
            return true;
        });
        if (!said) fail("speech-dispatcher stopped taking speech");
        lock.lock();
    }
    lock.unlock();
    watched([&] {
        spd_close(description);
        spd_close(cursor);
        spd_close(lines);
        return 0;
    });
    _exit(0);
}

// Called with the mutex held.
void dropQueued(std::initializer_list<Job::Kind> kinds) {
    std::erase_if(theClient->jobs, [kinds](const Job& job) {
        return std::find(kinds.begin(), kinds.end(), job.kind) != kinds.end();
    });
}

void take(char kind, std::string text) {
    std::lock_guard lock(theClient->mutex);
    std::deque<Job>& jobs = theClient->jobs;
    switch (kind) {
        case speech_packet::kSay:
            jobs.push_back(Job{Job::Kind::Say, std::move(text)});
            break;
        case speech_packet::kSayAboutCursor:
            dropQueued({Job::Kind::SayAboutCursor});
            jobs.push_back(Job{Job::Kind::SayAboutCursor, std::move(text)});
            break;
        case speech_packet::kSayDescription:
            jobs.push_back(Job{Job::Kind::SayDescription, std::move(text)});
            break;
        case speech_packet::kKeyTaken:
            dropQueued(
                {Job::Kind::SayAboutCursor, Job::Kind::SayDescription, Job::Kind::CancelCursor});
            jobs.push_back(Job{Job::Kind::CancelCursor, {}});
            break;
        case speech_packet::kSilence:
            jobs.clear();
            jobs.push_back(Job{Job::Kind::CancelAll, {}});
            break;
        case speech_packet::kVoice:
            jobs.push_back(Job{Job::Kind::Voice, std::move(text)});
            break;
        default:
            return;
    }
    if (jobs.size() > kMostQueued) jobs.pop_front();
    theClient->changed.notify_all();
}

[[noreturn]] void runClient(int fd) {
    static Client client;
    client.fd = fd;
    theClient = &client;
    // The service's library ends the process itself on an answer it cannot
    // read: the game is told why, and the process goes at once, without the
    // copies of the game's own objects and files it was forked with.
    std::atexit([] {
        send(speech_packet::kFailed, "speech-dispatcher sent what cannot be read");
        _exit(0);
    });
    std::thread(watch).detach();
    std::thread(speak).detach();
    std::vector<char> packet(kLongestPacket);
    for (;;) {
        ssize_t got = recv(fd, packet.data(), packet.size(), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        take(packet[0], std::string(packet.data() + 1, static_cast<std::size_t>(got - 1)));
    }
    // The game has gone: what it left queued is handed over while the
    // service keeps taking it, and then the client goes too.
    {
        std::lock_guard lock(client.mutex);
        client.gameGone = true;
    }
    client.changed.notify_all();
    std::this_thread::sleep_for(kLastWordsWait);
    _exit(0);
}

// The client wants none of what the game's terminal sends it (Ctrl+C is the
// game's to answer) and ends with the game, which it then outlives by its
// last words at most.
void becomeClient(int fd, pid_t game) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != game) _exit(0);
    // The game's own handlers are not the client's.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // What the service's library prints is not the game's to show: every
    // failure reaches the player through the game.
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    runClient(fd);
}

}  // namespace

std::string speechReason(const char* text) {
    std::string line;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        char ch = *c == '\n' || *c == '\r' || *c == '\t' ? ' ' : *c;
        if (ch == ' ' && (line.empty() || line.back() == ' ')) continue;
        line += ch;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // "…refused to start with error code, stating this as a reason:" and
    // nothing after it says nothing: the line ends with the sentence before.
    if (!line.empty() && line.back() == ':') {
        std::size_t sentenceEnd = line.find_last_of('.');
        line.erase(sentenceEnd == std::string::npos ? 0 : sentenceEnd + 1);
    }
    return line.empty() ? "speech-dispatcher gave no reason" : line;
}

std::optional<SpeechClient> startSpeechClient(std::string& error) {
    int fds[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
        error = std::string("cannot start the speech client: ") + std::strerror(errno);
        return std::nullopt;
    }
    pid_t game = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start the speech client: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        becomeClient(fds[1], game);
    }
    close(fds[1]);
    return SpeechClient{.pid = pid, .fd = fds[0]};
}

namespace {
// Where a spawned client finds its end of the socket pair.
constexpr int kSpawnedClientFd = 3;
}  // namespace

std::optional<SpeechClient> spawnSpeechClient(std::string& error) {
    auto failed = [&error](int number) {
        error = std::string("cannot start the speech client: ") + std::strerror(number);
        return std::nullopt;
    };
    int fds[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return failed(errno);
    // The client's end is moved to its place in the client alone; taken
    // above it first, so that the move is never onto itself (which would
    // leave it to close at the start).
    int childEnd = fcntl(fds[1], F_DUPFD_CLOEXEC, kSpawnedClientFd + 1);
    close(fds[1]);
    if (childEnd < 0) {
        int number = errno;
        close(fds[0]);
        return failed(number);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, childEnd, kSpawnedClientFd);
    // The game's own handlers and blocked signals are not the client's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::string game = std::to_string(getpid());
    std::string self = "/proc/self/exe";
    std::string name = "skelvandrium";
    std::string argument = kClientArgument;
    char* argv[] = {name.data(), argument.data(), game.data(), nullptr};
    pid_t pid = -1;
    int result = posix_spawn(&pid, self.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(childEnd);
    if (result != 0) {
        close(fds[0]);
        return failed(result);
    }
    return SpeechClient{.pid = pid, .fd = fds[0]};
}

void runSpawnedSpeechClient(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], kClientArgument) != 0) return;
    // Only the game's own socket pair makes a client.
    int type = 0;
    socklen_t length = sizeof type;
    if (getsockopt(kSpawnedClientFd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 ||
        type != SOCK_SEQPACKET) {
        static constexpr char kNotAClient[] =
            "skelvandrium: --be-speech-client is the game's own, started by the game\n";
        [[maybe_unused]] ssize_t written =
            write(STDERR_FILENO, kNotAClient, sizeof kNotAClient - 1);
        _exit(2);
    }
    // Whatever else the game left open without closing on exec is not the
    // client's.
    close_range(kSpawnedClientFd + 1, ~0U, 0);
    char* end = nullptr;
    long game = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || game <= 0) _exit(2);
    becomeClient(kSpawnedClientFd, static_cast<pid_t>(game));
}

}  // namespace skel
