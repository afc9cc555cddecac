#pragma once

// The tests' backend. It shows nothing and sounds nothing, and its clock
// moves only with pauses, tones and timed waits, as the headless machine's
// does. At every blocking wait it hands the machine one burst of keys, from
// the queue or else from keySource, and throws OutOfKeys when it has none, so
// that a test can run an operation up to its next wait and look at what it
// did. It keeps what the narration told it; a test that watches another call
// derives from it and overrides that call.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/backend.h"
#include "pc/machine.h"

namespace skel::testing {

// Thrown at a blocking wait that has no key to give.
struct OutOfKeys {};

// What the screen showed when a pause began.
struct PauseSeen {
    double durationMs = 0;
    std::vector<std::string> screen;
};

// A line the narration gave the backend.
struct Narrated {
    std::string line;
    bool aboutCursor = false;
    bool operator==(const Narrated&) const = default;
};

class FakeBackend : public Backend {
  public:
    // A headless backend makes the machine end the run where a key script of
    // its own runs out and exit with the signal's code on a stop signal.
    explicit FakeBackend(bool headless = false) : headless_(headless) {}

    // Bursts still to type, each a list of key texts.
    std::deque<std::vector<std::string>> bursts;
    // Asked for the next burst when the queue is empty; nullopt ends the run
    // with OutOfKeys.
    std::function<std::optional<std::vector<std::string>>()> keySource;
    // Called at every blocking wait before its burst is taken, with the sink
    // that takes keys and requests.
    std::function<void(KeySink&)> onWait;
    // Called at the start of every pause, with the sink that takes keys
    // typed during it.
    std::function<void(KeySink&)> onPause;
    bool recordPauses = false;
    std::vector<PauseSeen> pauses;
    int waits = 0;
    std::vector<Narrated> narrated;
    std::vector<std::string> captions;
    // How many lines had been narrated at each keyTaken call.
    std::vector<std::size_t> keysTakenAt;

    void present(const Screen&) override {}
    void pollInput(KeySink&) override {}
    void waitInput(KeySink& sink, double timeoutMs) override {
        if (timeoutMs >= 0) {
            clockMs_ += timeoutMs;
            return;
        }
        ++waits;
        if (onWait) onWait(sink);
        std::optional<std::vector<std::string>> burst;
        if (!bursts.empty()) {
            burst = std::move(bursts.front());
            bursts.pop_front();
        } else if (keySource) {
            burst = keySource();
        }
        if (!burst || burst->empty()) throw OutOfKeys{};
        for (const std::string& key : *burst) sink.keyTyped(key);
    }
    double nowMs() override { return clockMs_; }
    void pause(KeySink& sink, double durationMs) override {
        if (recordPauses) pauses.push_back(PauseSeen{durationMs, machine().screen().asText()});
        if (onPause) onPause(sink);
        clockMs_ += durationMs;
    }
    void playTone(KeySink&, int, double durationMs) override { clockMs_ += durationMs; }
    bool isHeadless() const override { return headless_; }
    void narrate(const std::string& line, bool aboutCursor) override {
        narrated.push_back({line, aboutCursor});
    }
    void caption(const std::string& text) override { captions.push_back(text); }
    void keyTaken() override { keysTakenAt.push_back(narrated.size()); }

  private:
    bool headless_;
    double clockMs_ = 0;
};

}  // namespace skel::testing
