#include "host/sdl/sdl_speaker.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/tone_analysis.h"

namespace skel {
namespace {

// The speaker on SDL's disk audio driver, which writes the samples it is
// given to a file in the speaker's own format (16-bit, mono).
class SpeakerOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = std::filesystem::temp_directory_path() /
                ("skel-speaker-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }

    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file_);
    }

    // Lets everything queued sound, the way the window waits, until the
    // speaker has closed its device and so the file.
    static void playOut(Speaker& speaker) {
        while (std::optional<double> left = speaker.msUntilQuiet()) {
            SDL_Delay(static_cast<Uint32>(*left) + 1);
            speaker.releaseIfQuiet();
        }
        speaker.settle();
    }

    std::vector<std::int16_t> writtenSamples() const { return samplesInFile(file_); }

    void expectStretches(const std::vector<Stretch>& want) const {
        skel::expectStretches(stretchesOf(writtenSamples()), want);
    }

    std::filesystem::path file_;
};

TEST_F(SpeakerOnDisk, TonesSoundInCallOrderWithTheirFrequenciesAndLengths) {
    Speaker speaker;
    speaker.play(440, 200);
    speaker.play(660, 100);
    speaker.play(30, 100);  // too low for the speaker: a rest
    speaker.play(880, 150);
    speaker.play(0, 50);
    speaker.play(1200, 100);
    playOut(speaker);
    expectStretches({{440, 200}, {660, 100}, {0, 100}, {880, 150}, {0, 50}, {1200, 100}});
}

TEST_F(SpeakerOnDisk, ToneQueuedWhileAnotherSoundsFollowsIt) {
    Speaker speaker;
    speaker.play(500, 600);
    SDL_Delay(100);
    speaker.play(800, 100);
    playOut(speaker);
    expectStretches({{500, 600}, {800, 100}});
}

TEST_F(SpeakerOnDisk, SpeakerOpensAgainAfterLettingItsDeviceGo) {
    Speaker speaker;
    speaker.play(500, 100);
    playOut(speaker);
    ASSERT_FALSE(speaker.msUntilQuiet()) << "the device is still open";
    // With the device SDL's audio goes, and any thread its driver keeps
    // (ALSA's device watch wakes ten times a second).
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr) << "SDL's audio is still up";
    // Reopening the disk device starts its file again.
    speaker.play(700, 120);
    playOut(speaker);
    expectStretches({{700, 120}});
}

// Moderate and without clicks: the level stays well below full scale, and
// every tone rises from silence and falls back to it over several samples
// instead of jumping.
TEST_F(SpeakerOnDisk, TonesAreModerateAndRampAtTheirEdges) {
    Speaker speaker;
    speaker.play(440, 100);
    speaker.play(1000, 100);
    playOut(speaker);
    std::vector<std::int16_t> samples = writtenSamples();
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    ASSERT_GT(peak, 0) << "no sound written";
    EXPECT_LE(peak, 32767 / 4);
    std::size_t edges = 0;
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        bool toneStarts = samples[i - 1] == 0 && samples[i] != 0;
        bool toneEnds = samples[i] != 0 && samples[i + 1] == 0;
        if (!toneStarts && !toneEnds) continue;
        ++edges;
        EXPECT_LT(std::abs(static_cast<int>(samples[i])), peak / 10) << "edge at sample " << i;
    }
    EXPECT_EQ(edges, 4u);
}

// Each volume step is 3 dB below the one above, as the samples written
// measure it; muted or at 0 a tone is silence for its whole length.
TEST_F(SpeakerOnDisk, VolumeStepsSetTheMeasuredLevelAndMuteIsSilence) {
    struct Case {
        int step;
        bool muted;
        double peak;  // of the samples written, as a share of the loudest
    };
    const std::vector<Case> cases = {
        {10, false, 1.0},  {9, false, 0.708}, {7, false, 0.355}, {5, false, 0.178},
        {1, false, 0.045}, {0, false, 0.0},   {10, true, 0.0},   {4, true, 0.0},
    };
    Speaker loudest;
    loudest.play(440, 100);
    playOut(loudest);
    std::vector<std::int16_t> full = writtenSamples();
    auto peakOf = [](const std::vector<std::int16_t>& samples) {
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    };
    ASSERT_GT(peakOf(full), 1000) << "no tone at the loudest";
    for (const Case& c : cases) {
        Speaker speaker;
        speaker.setVolume(c.step, c.muted);
        speaker.play(440, 100);
        playOut(speaker);
        std::vector<std::int16_t> samples = writtenSamples();
        // A silent tone still takes its time on the device: all its samples
        // are written before the speaker lets the device go. (How much idle
        // silence the driver adds around them depends on the machine's load.)
        EXPECT_GE(samples.size(), static_cast<std::size_t>(100 * kSamplesPerMs))
            << "step " << c.step << " muted " << c.muted;
        EXPECT_NEAR(peakOf(samples) / static_cast<double>(peakOf(full)), c.peak, 0.005)
            << "step " << c.step << " muted " << c.muted;
    }
}

TEST(SpeakerWithoutDevice, StaysSilentAndSaysNothing) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    {
        Speaker speaker;
        speaker.play(440, 100);
        speaker.play(880, 100);
        EXPECT_FALSE(speaker.msUntilQuiet());
        speaker.releaseIfQuiet();
    }
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace skel
