// The machine's logs: what a run keeps for its trace, and what it does not.

#include "machine.h"

#include <gtest/gtest.h>

#include <memory>

namespace skel {
namespace {

class CountingTones final : public Backend {
  public:
    explicit CountingTones(int& played) : played_(played) {}
    void present(const Screen&) override {}
    void pollInput(KeySink&) override {}
    void waitInput(KeySink&, double) override {}
    double nowMs() override { return 0; }
    void pause(KeySink&, double) override {}
    void playTone(KeySink&, int, double) override { ++played_; }
    bool isHeadless() const override { return true; }

  private:
    int& played_;
};

// A run that keeps no tone log still sounds every tone, and its log stays
// empty however long it plays.
TEST(Machine, ToneLogIsKeptOnlyWhenAsked) {
    for (bool keep : {true, false}) {
        int played = 0;
        Machine::Options options;
        options.keepToneLog = keep;
        Machine machine(std::make_unique<CountingTones>(played), options);
        for (int i = 0; i < 1000; ++i) machine.playTone(440 + i, 2);
        auto log = machine.takeToneLog();
        EXPECT_EQ(played, 1000) << "keep " << keep;
        ASSERT_EQ(log.size(), keep ? 1000u : 0u) << "keep " << keep;
        if (keep) {
            EXPECT_EQ(log.back().frequencyHz, 1439);
            EXPECT_EQ(log.back().durationTicks, 2);
        }
    }
}

}  // namespace
}  // namespace skel
