#include "host/speech/speech_backend.h"

#include <libspeechd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "pc/message.h"

namespace skel {
namespace {

using namespace std::chrono_literals;

// How long the game waits for the service before it plays on: at start, for
// a quick answer to whether speech can be had at all, and at the end, for
// each step of what is still queued. A service that answers keeps up far
// faster; one that does not is left behind.
constexpr auto kConnectWait = 500ms;
constexpr auto kStepWait = 300ms;
// A service that never answers must not make the queue grow without end.
constexpr std::size_t kMostQueued = 256;
// While speech lasts, a wait for a key looks this often for a service lost
// meanwhile, so that the window tells of it while the player waits.
constexpr double kFailureLookMs = 250;

std::string oneLine(const char* text) {
    std::string line;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        char ch = *c == '\n' || *c == '\r' || *c == '\t' ? ' ' : *c;
        if (ch == ' ' && (line.empty() || line.back() == ' ')) continue;
        line += ch;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line.empty() ? "speech-dispatcher gave no reason" : line;
}

// The service is started on demand when it is not running, as for any
// desktop program that speaks.
SPDConnection* connect(const char* name, std::string& error) {
    char* reason = nullptr;
    SPDConnection* connection =
        spd_open2("skelvandrium", name, nullptr, SPD_MODE_SINGLE, nullptr, 1, &reason);
    if (connection == nullptr) error = oneLine(reason);
    std::free(reason);
    return connection;
}

// The player's rate and volume, taken up by the speaker thread before the
// line after they change.
struct Voice {
    std::mutex mutex;
    std::optional<int> rate;
    std::optional<int> volume;
    bool changed = false;
};

Voice& chosenVoice() {
    static Voice voice;
    return voice;
}

void applyChosenVoice(SPDConnection* lines, SPDConnection* cursor) {
    Voice& voice = chosenVoice();
    std::lock_guard lock(voice.mutex);
    if (!voice.changed) return;
    voice.changed = false;
    for (SPDConnection* connection : {lines, cursor}) {
        if (voice.rate) spd_set_voice_rate(connection, *voice.rate);
        if (voice.volume) spd_set_volume(connection, *voice.volume);
    }
}

struct Job {
    enum class Kind { Say, SayAboutCursor, Cancel };
    Kind kind = Kind::Say;
    std::string text;
};

// What the game thread and the speaker thread share. Every call into the
// service waits for its answer, so only the speaker thread makes them: the
// game only queues, and never waits on a service that may never answer.
struct Queue {
    enum class State { Connecting, Ready, Failed };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable progressed;
    std::deque<Job> jobs;
    State state = State::Connecting;
    std::string error;
    // Set once the game has stopped waiting for the connection: a failure
    // found after that is the speaker's to tell.
    bool gameWentOn = false;
    // Whether the window has been told of a failure found after that.
    bool failureShown = false;
    bool closing = false;
    bool finished = false;
    unsigned long steps = 0;

    // Called with the mutex held.
    void fail(const std::string& reason) {
        if (state == State::Failed) return;
        state = State::Failed;
        error = reason;
        jobs.clear();
        if (gameWentOn) {
            printMessage("no speech, playing on without it: " + reason);
        }
    }
};

// Two connections, because cancelling works per connection: a line about the
// cursor cancels the one before it, so fast arrows leave no backlog, without
// cutting short what the game said about its play. Cursor lines go at text
// priority, which a game line interrupts.
void speak(const std::shared_ptr<Queue>& queue) {
    std::string error;
    SPDConnection* lines = connect("narration", error);
    SPDConnection* cursor = lines == nullptr ? nullptr : connect("cursor", error);
    std::unique_lock lock(queue->mutex);
    if (cursor == nullptr) {
        queue->fail(error);
    } else {
        queue->state = Queue::State::Ready;
    }
    ++queue->steps;
    queue->progressed.notify_all();
    while (queue->state == Queue::State::Ready) {
        queue->wake.wait(lock, [&] { return !queue->jobs.empty() || queue->closing; });
        if (queue->jobs.empty()) break;
        Job job = std::move(queue->jobs.front());
        queue->jobs.pop_front();
        lock.unlock();
        applyChosenVoice(lines, cursor);
        bool said = true;
        switch (job.kind) {
            case Job::Kind::Say:
                said = spd_say(lines, SPD_MESSAGE, job.text.c_str()) >= 0;
                break;
            case Job::Kind::SayAboutCursor:
                spd_cancel(cursor);
                said = spd_say(cursor, SPD_TEXT, job.text.c_str()) >= 0;
                break;
            case Job::Kind::Cancel:
                spd_cancel(lines);
                spd_cancel(cursor);
                break;
        }
        lock.lock();
        if (!said) queue->fail("speech-dispatcher stopped taking speech");
        ++queue->steps;
        queue->progressed.notify_all();
    }
    lock.unlock();
    if (cursor != nullptr) spd_close(cursor);
    if (lines != nullptr) spd_close(lines);
    lock.lock();
    queue->finished = true;
    queue->progressed.notify_all();
}

class SpeakingBackend final : public Backend {
  public:
    SpeakingBackend(std::unique_ptr<Backend> inner, std::shared_ptr<Queue> queue)
        : inner_(std::move(inner)), queue_(std::move(queue)) {}

    SpeakingBackend(const SpeakingBackend&) = delete;
    SpeakingBackend& operator=(const SpeakingBackend&) = delete;

    // What is queued is still said as long as the service keeps taking it;
    // a service that stalls is given up on, and its thread dies with the
    // process.
    ~SpeakingBackend() override {
        std::unique_lock lock(queue_->mutex);
        queue_->closing = true;
        queue_->wake.notify_all();
        while (!queue_->finished) {
            unsigned long steps = queue_->steps;
            if (!queue_->progressed.wait_for(
                    lock, kStepWait, [&] { return queue_->finished || queue_->steps != steps; })) {
                break;
            }
        }
    }

    void present(const Screen& screen) override {
        showFailure();
        inner_->present(screen);
    }
    void pollInput(KeySink& sink) override { inner_->pollInput(sink); }
    void waitInput(KeySink& sink, double timeoutMs) override {
        showFailure();
        if (inner_->isHeadless() || failureKnown()) {
            inner_->waitInput(sink, timeoutMs);
            return;
        }
        NoticingSink noticing(sink);
        double end = timeoutMs >= 0 ? inner_->nowMs() + timeoutMs : -1;
        auto left = [&] { return end >= 0 ? std::max(0.0, end - inner_->nowMs()) : -1.0; };
        while (!noticing.arrived && !failureKnown()) {
            if (end >= 0 && left() <= 0) return;
            inner_->waitInput(noticing,
                              end >= 0 ? std::min(left(), kFailureLookMs) : kFailureLookMs);
        }
        if (noticing.arrived) return;
        showFailure();
        inner_->waitInput(sink, left());
    }
    double nowMs() override { return inner_->nowMs(); }
    void pause(KeySink& sink, double durationMs) override { inner_->pause(sink, durationMs); }
    void playTone(KeySink& sink, int frequencyHz, double durationMs) override {
        inner_->playTone(sink, frequencyHz, durationMs);
    }
    bool isHeadless() const override { return inner_->isHeadless(); }
    void caption(const std::string& text) override { inner_->caption(text); }
    // A notice is said as well as shown: a player who listens must not miss
    // it either.
    void notice(const std::string& text) override {
        queueSay(text, false);
        inner_->notice(text);
    }

    void narrate(const std::string& line, bool aboutCursor) override {
        showFailure();
        queueSay(line, aboutCursor);
        inner_->narrate(line, aboutCursor);
    }

    void queueSay(const std::string& line, bool aboutCursor) {
        std::lock_guard lock(queue_->mutex);
        if (queue_->state == Queue::State::Failed) return;
        if (aboutCursor) dropQueued(Job::Kind::SayAboutCursor);
        if (queue_->jobs.size() >= kMostQueued) queue_->jobs.pop_front();
        queue_->jobs.push_back(Job{aboutCursor ? Job::Kind::SayAboutCursor : Job::Kind::Say, line});
        queue_->wake.notify_all();
    }

    // Nothing said before the key is worth hearing after it: what has not
    // reached the service yet is dropped here, and what has is cancelled.
    void keyTaken() override {
        std::lock_guard lock(queue_->mutex);
        if (queue_->state == Queue::State::Failed) return;
        dropQueued(Job::Kind::Say);
        dropQueued(Job::Kind::SayAboutCursor);
        if (queue_->jobs.empty()) queue_->jobs.push_back(Job{Job::Kind::Cancel, ""});
        queue_->wake.notify_all();
    }

  private:
    // Hands everything to the machine's sink, noting whether anything came
    // that ends a wait.
    struct NoticingSink final : KeySink {
        explicit NoticingSink(KeySink& inner) : sink(inner) {}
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
        void describeRequested() override { sink.describeRequested(); }
        void silenceRequested() override { sink.silenceRequested(); }
        std::vector<std::string> screenDescription() override { return sink.screenDescription(); }

        KeySink& sink;
        bool arrived = false;
    };

    bool failureKnown() {
        std::lock_guard lock(queue_->mutex);
        return queue_->state == Queue::State::Failed;
    }

    // A service lost during the game is told in the window too, once, from
    // the game's thread, which owns the window.
    void showFailure() {
        {
            std::lock_guard lock(queue_->mutex);
            if (queue_->state != Queue::State::Failed || queue_->failureShown) return;
            queue_->failureShown = true;
        }
        inner_->notice(kNoSpeechNotice);
    }

    // Called with the mutex held.
    void dropQueued(Job::Kind kind) {
        std::erase_if(queue_->jobs, [kind](const Job& job) { return job.kind == kind; });
    }

    std::unique_ptr<Backend> inner_;
    std::shared_ptr<Queue> queue_;
};

}  // namespace

const char* const kNoSpeechNotice = "No speech: playing on without it";

std::unique_ptr<Backend> makeSpeakingBackend(std::unique_ptr<Backend>& inner, std::string& error) {
    auto queue = std::make_shared<Queue>();
    // Under a low limit the thread may not start: then there is no speech.
    try {
        std::thread(speak, queue).detach();
    } catch (const std::system_error& failed) {
        error = std::string("cannot start its thread: ") + failed.what();
        return nullptr;
    }
    std::unique_lock lock(queue->mutex);
    queue->progressed.wait_for(lock, kConnectWait,
                               [&] { return queue->state != Queue::State::Connecting; });
    if (queue->state == Queue::State::Failed) {
        error = queue->error;
        return nullptr;
    }
    queue->gameWentOn = true;
    lock.unlock();
    return std::make_unique<SpeakingBackend>(std::move(inner), std::move(queue));
}

void setSpeechVoice(std::optional<int> rate, std::optional<int> volume) {
    Voice& voice = chosenVoice();
    std::lock_guard lock(voice.mutex);
    voice.rate = rate;
    voice.volume = volume;
    voice.changed = rate || volume;
}

}  // namespace skel
