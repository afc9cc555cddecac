// The machine's logs: what a run keeps for its trace, and what it does not.

#include "pc/machine.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/fake_backend.h"

namespace skel {
namespace {

class CountingTones final : public testing::FakeBackend {
  public:
    explicit CountingTones(int& played) : FakeBackend(true), played_(played) {}
    void playTone(KeySink&, int, double) override { ++played_; }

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
