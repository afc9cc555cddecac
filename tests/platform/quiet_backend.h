#pragma once

// A backend that shows nothing, sounds nothing, reports no input and keeps
// no time, for tests that override only the calls they watch.

#include "backend.h"

namespace skel::test {

class QuietBackend : public Backend {
  public:
    explicit QuietBackend(bool headless) : headless_(headless) {}

    void present(const Screen&) override {}
    void pollInput(KeySink&) override {}
    void waitInput(KeySink&, double) override {}
    double nowMs() override { return 0; }
    void pause(KeySink&, double) override {}
    void playTone(KeySink&, int, double) override {}
    bool isHeadless() const override { return headless_; }

  private:
    bool headless_;
};

}  // namespace skel::test
