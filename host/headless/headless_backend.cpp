/*
 * Keeps time as a number instead of letting it pass: waits, pauses and tones return at once after
 * adding their length to one clock, and no input reaches a sink.
 */
#include "host/headless/headless_backend.h"

namespace skel {
namespace {

class HeadlessBackend final : public Backend {
  public:
    void present(const Screen&) override {}
    void pollInput(KeySink&) override {}
    void waitInput(KeySink&, double timeoutMs) override {
        // A zero or negative timeout leaves the clock where it is.
        if (timeoutMs > 0) clockMs_ += timeoutMs;
    }
    double nowMs() override { return clockMs_; }
    void pause(KeySink&, double durationMs) override { clockMs_ += durationMs; }
    void playTone(KeySink&, int, double durationMs) override { clockMs_ += durationMs; }
    bool isHeadless() const override { return true; }

  private:
    double clockMs_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace skel
