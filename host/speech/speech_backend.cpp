#include "host/speech/speech_backend.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "pc/message.h"

namespace skel {
namespace {

using namespace std::chrono_literals;

// At the end the game lets the client take what is still queued for this
// long at most, so that a run's last lines are handed over, and a stop
// signal still ends the game at once.
constexpr auto kGoodbyeWait = 200ms;
// A headless run is over in an instant: it waits for the client's first
// answer (the client gives one within kServiceSilentMs), so that what it
// finds is told.
constexpr auto kFirstAnswerWait = std::chrono::milliseconds(kServiceSilentMs) + 1s;
// The sound of speech lost during the game: a short falling pair.
constexpr int kLostHighHz = 660;
constexpr int kLostLowHz = 440;
constexpr double kLostToneMs = 90;

// What the game's thread and the thread reading the client's packets share.
struct Link {
    enum class State { Connecting, Ready, Failed };

    SpeechClient client;
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Connecting;
    bool wasReady = false;
    bool clientEnded = false;
    // Whether the window has been told of the failure.
    bool failureShown = false;
    // Whether the game has let go of the client for another.
    bool retired = false;
    // The backend whose wait a failure wakes, until the game ends.
    Backend* toWake = nullptr;

    // Called with the mutex held: the failure is told on standard error at
    // once, from this thread, and in the window by the game's thread, which
    // the wake brings to it.
    void fail(const std::string& reason) {
        if (state == State::Failed) return;
        state = State::Failed;
        printMessage("no speech, playing on without it: " + reason);
        if (toWake != nullptr) toWake->wake();
        changed.notify_all();
    }
};

// The player's rate and volume, sent to the client now and again to each
// client started after.
struct Voice {
    std::mutex mutex;
    std::string packet;
    int clientFd = -1;
};

Voice& chosenVoice() {
    static Voice voice;
    return voice;
}

void sendVoice(Voice& voice) {
    if (voice.clientFd < 0 || voice.packet.empty()) return;
    [[maybe_unused]] ssize_t sent = ::send(voice.clientFd, voice.packet.data(), voice.packet.size(),
                                           MSG_DONTWAIT | MSG_NOSIGNAL);
}

// Why a client that sent no reason has ended.
std::string endedClientReason(pid_t pid) {
    int status = 0;
    pid_t got = -1;
    do {
        got = waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got == pid && WIFSIGNALED(status)) {
        return std::string("the speech client crashed (") + strsignal(WTERMSIG(status)) + ")";
    }
    return "the speech client stopped";
}

void readClient(const std::shared_ptr<Link>& link) {
    std::vector<char> packet(4096);
    for (;;) {
        ssize_t got = recv(link->client.fd, packet.data(), packet.size(), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        std::lock_guard lock(link->mutex);
        if (packet[0] == speech_packet::kReady && link->state == Link::State::Connecting) {
            link->state = Link::State::Ready;
            link->wasReady = true;
            link->changed.notify_all();
        } else if (packet[0] == speech_packet::kFailed) {
            link->fail(std::string(packet.data() + 1, static_cast<std::size_t>(got - 1)));
        }
    }
    // The game going (the backend's end) waits for no reason; a client let
    // go for another is reaped here, and its socket closed, as nothing else
    // uses them.
    bool wantReason = false;
    {
        std::lock_guard lock(link->mutex);
        wantReason = link->toWake != nullptr || link->retired;
    }
    std::string reason = wantReason ? endedClientReason(link->client.pid) : std::string();
    std::unique_lock lock(link->mutex);
    if (link->retired) {
        lock.unlock();
        if (!wantReason) endedClientReason(link->client.pid);
        close(link->client.fd);
        return;
    }
    if (wantReason) link->fail(reason);
    link->clientEnded = true;
    link->changed.notify_all();
}

// The link to a client just started, its reader running; nothing when the
// reader's thread cannot start, with the reason in error.
std::shared_ptr<Link> linkTo(SpeechClient client, Backend* toWake, std::string& error) {
    auto link = std::make_shared<Link>();
    link->client = client;
    {
        Voice& voice = chosenVoice();
        std::lock_guard lock(voice.mutex);
        voice.clientFd = client.fd;
        sendVoice(voice);
    }
    link->toWake = toWake;
    // Under a low limit the thread may not start: then there is no speech.
    try {
        std::thread(readClient, link).detach();
    } catch (const std::system_error& failed) {
        error = std::string("cannot start its thread: ") + failed.what();
        {
            Voice& voice = chosenVoice();
            std::lock_guard lock(voice.mutex);
            voice.clientFd = -1;
        }
        // The client ends as it finds the game gone.
        close(client.fd);
        return nullptr;
    }
    return link;
}

// A speech that could not start: told once on standard error now, and in
// the window at the next frame or wait, as a lost service is.
std::shared_ptr<Link> failedLink(const std::string& reason) {
    auto link = std::make_shared<Link>();
    std::lock_guard lock(link->mutex);
    link->fail(reason);
    link->clientEnded = true;
    return link;
}

class SpeakingBackend;
// The one speaking backend that the player may turn on and off.
SpeakingBackend* switchedBackend = nullptr;

class SpeakingBackend final : public Backend {
  public:
    // link is null for a window whose speech is off until turned on.
    SpeakingBackend(std::unique_ptr<Backend> inner, std::shared_ptr<Link> link, bool switched)
        : inner_(std::move(inner)), link_(std::move(link)), on_(link_ != nullptr) {
        if (switched) switchedBackend = this;
    }

    SpeakingBackend(const SpeakingBackend&) = delete;
    SpeakingBackend& operator=(const SpeakingBackend&) = delete;

    // The client is told that the game has gone and is given a moment to
    // hand over what is queued; it ends by itself in any case.
    ~SpeakingBackend() override {
        if (switchedBackend == this) switchedBackend = nullptr;
        {
            Voice& voice = chosenVoice();
            std::lock_guard lock(voice.mutex);
            voice.clientFd = -1;
        }
        if (!link_) return;
        std::unique_lock lock(link_->mutex);
        link_->toWake = nullptr;
        shutdown(link_->client.fd, SHUT_WR);
        link_->changed.wait_for(lock, kGoodbyeWait, [&] { return link_->clientEnded; });
    }

    void present(const Screen& screen) override {
        showFailure(nullptr);
        inner_->present(screen);
    }
    void pollInput(KeySink& sink) override {
        WatchingSink watching(sink, *this);
        inner_->pollInput(watching);
    }
    void waitInput(KeySink& sink, double timeoutMs) override {
        WatchingSink watching(sink, *this);
        if (showFailure(&watching)) return;
        inner_->waitInput(watching, timeoutMs);
        showFailure(&watching);
    }
    double nowMs() override { return inner_->nowMs(); }
    void pause(KeySink& sink, double durationMs) override {
        WatchingSink watching(sink, *this);
        inner_->pause(watching, durationMs);
    }
    void playTone(KeySink& sink, int frequencyHz, double durationMs) override {
        WatchingSink watching(sink, *this);
        inner_->playTone(watching, frequencyHz, durationMs);
    }
    bool isHeadless() const override { return inner_->isHeadless(); }
    void caption(const std::string& text) override { inner_->caption(text); }
    // A notice is said as well as shown: a player who listens must not miss
    // it either.
    void notice(const std::string& text) override {
        send(speech_packet::kSay, text);
        inner_->notice(text);
    }
    void wake() override { inner_->wake(); }
    bool handOver(const std::string& program) override { return inner_->handOver(program); }

    void narrate(const std::string& line, bool aboutCursor) override {
        showFailure(nullptr);
        char kind = aboutCursor   ? speech_packet::kSayAboutCursor
                    : describing_ ? speech_packet::kSayDescription
                                  : speech_packet::kSay;
        send(kind, line);
        inner_->narrate(line, aboutCursor);
    }

    // A key makes stale only what was about the cursor or described the
    // screen: a move or a prompt not yet heard is still said, before the
    // key's own answer. Silence stops everything; a description asked for
    // is said as one, until the next key.
    void keyTaken() override {
        Asked asked = asked_;
        asked_ = Asked::Key;
        describing_ = asked == Asked::Description;
        send(asked == Asked::Silence ? speech_packet::kSilence : speech_packet::kKeyTaken, {});
    }

    // Off, everything said stops and nothing more is sent; on, the client
    // runs again, a new one started when there is none or it was lost.
    void turn(bool on) {
        if (on == on_) return;
        if (!on) {
            send(speech_packet::kSilence, {});
            on_ = false;
            return;
        }
        bool lost = !link_;
        if (link_) {
            std::lock_guard lock(link_->mutex);
            lost = link_->state == Link::State::Failed;
        }
        if (lost) startAgain();
        on_ = true;
    }

  private:
    enum class Asked { Key, Description, Silence };

    // A new client for a speech turned on: the one before, if any, is let
    // go (its reader reaps it), and one that cannot start is told as a
    // service that cannot be had is.
    void startAgain() {
        if (link_) {
            std::lock_guard lock(link_->mutex);
            if (link_->clientEnded) {
                close(link_->client.fd);
            } else {
                link_->retired = true;
                link_->toWake = nullptr;
                shutdown(link_->client.fd, SHUT_RDWR);
            }
        }
        std::string error;
        std::optional<SpeechClient> client = spawnSpeechClient(error);
        std::shared_ptr<Link> link = client ? linkTo(*client, inner_.get(), error) : nullptr;
        link_ = link ? std::move(link) : failedLink(error);
    }

    // Hands everything to the machine's sink, noting what the player asked
    // for (the machine answers both by keyTaken) and whether a key came.
    struct WatchingSink final : KeySink {
        WatchingSink(KeySink& inner, SpeakingBackend& owner) : sink(inner), backend(owner) {}
        void keyTyped(const std::string& keyText) override {
            arrived = true;
            sink.keyTyped(keyText);
        }
        void pointerPressed(const PointerEvent& event) override {
            arrived = true;
            sink.pointerPressed(event);
        }
        void padPressed(const PadEvent& event) override {
            arrived = true;
            sink.padPressed(event);
        }
        void quitRequested() override { sink.quitRequested(); }
        void describeRequested() override {
            backend.asked_ = Asked::Description;
            sink.describeRequested();
        }
        void questionAsked(Question question) override {
            backend.asked_ = Asked::Description;
            sink.questionAsked(question);
        }
        void silenceRequested() override {
            backend.asked_ = Asked::Silence;
            sink.silenceRequested();
        }
        std::vector<std::string> screenDescription() override { return sink.screenDescription(); }

        KeySink& sink;
        SpeakingBackend& backend;
        bool arrived = false;
    };

    // The client reads at once whatever comes, so the socket never fills
    // while it lives; a client gone or hung is not waited for.
    void send(char kind, const std::string& text) {
        if (!on_ || !link_) return;
        {
            std::lock_guard lock(link_->mutex);
            if (link_->state == Link::State::Failed) return;
        }
        std::string packet(1, kind);
        packet += text;
        [[maybe_unused]] ssize_t sent =
            ::send(link_->client.fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }

    // A failure is told in the window once, from the game's thread, which
    // owns the window; speech lost during the game also sounds, at the first
    // wait for a key after it. Returns whether a key came meanwhile.
    bool showFailure(WatchingSink* sink) {
        if (!link_) return false;
        bool noticeOwed = false;
        {
            std::lock_guard lock(link_->mutex);
            if (link_->state == Link::State::Failed && !link_->failureShown) {
                link_->failureShown = true;
                noticeOwed = true;
                soundOwed_ = link_->wasReady && !inner_->isHeadless();
            }
        }
        if (noticeOwed) inner_->notice(kNoSpeechNotice);
        if (!soundOwed_ || sink == nullptr) return false;
        soundOwed_ = false;
        inner_->playTone(*sink, kLostHighHz, kLostToneMs);
        inner_->playTone(*sink, kLostLowHz, kLostToneMs);
        return sink->arrived;
    }

    std::unique_ptr<Backend> inner_;
    std::shared_ptr<Link> link_;
    Asked asked_ = Asked::Key;
    bool describing_ = false;
    bool soundOwed_ = false;
    bool on_ = true;
};

}  // namespace

const char* const kNoSpeechNotice = "No speech: playing on without it";

std::unique_ptr<Backend> makeSpeakingBackend(std::unique_ptr<Backend> inner, SpeechClient client) {
    std::string error;
    std::shared_ptr<Link> link = linkTo(client, inner.get(), error);
    if (!link) {
        printMessage("no speech, playing on without it: " + error);
        inner->notice(kNoSpeechNotice);
        return inner;
    }
    if (inner->isHeadless()) {
        std::unique_lock lock(link->mutex);
        link->changed.wait_for(lock, kFirstAnswerWait,
                               [&] { return link->state != Link::State::Connecting; });
    }
    return std::make_unique<SpeakingBackend>(std::move(inner), std::move(link), false);
}

std::unique_ptr<Backend> makeSwitchedSpeakingBackend(std::unique_ptr<Backend> inner, bool on,
                                                     std::optional<SpeechClient> client,
                                                     const std::string& error) {
    std::shared_ptr<Link> link;
    if (on) {
        std::string threadError;
        if (client) link = linkTo(*client, inner.get(), threadError);
        if (!link) link = failedLink(client ? threadError : error);
    }
    return std::make_unique<SpeakingBackend>(std::move(inner), std::move(link), true);
}

void turnSpeech(bool on) {
    if (switchedBackend != nullptr) switchedBackend->turn(on);
}

void setSpeechVoice(std::optional<int> rate, std::optional<int> volume) {
    Voice& voice = chosenVoice();
    std::lock_guard lock(voice.mutex);
    voice.packet.clear();
    if (!rate && !volume) return;
    voice.packet = std::string(1, speech_packet::kVoice) + (rate ? std::to_string(*rate) : "-") +
                   " " + (volume ? std::to_string(*volume) : "-");
    sendVoice(voice);
}

}  // namespace skel
