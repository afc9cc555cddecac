#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/sdl/sdl_speaker.h"

namespace skel {

// A stretch of the written sound: a tone with its frequency, or silence
// (frequency 0).
struct Stretch {
    double frequencyHz = 0;
    double durationMs = 0;
};

inline constexpr double kSamplesPerMs = Speaker::kSampleRate / 1000.0;

// Cuts the samples into tones and silences. Each tone starts and ends at
// zero and never touches zero in between, so a tone is a run of non-zero
// samples; the zero samples where one tone meets the next are no silence.
// Leading and trailing silence (the device running before the first tone and
// after the last) is left out. A tone's frequency is read from the number of
// times its wave changes sign.
inline std::vector<Stretch> stretchesOf(const std::vector<std::int16_t>& samples) {
    std::vector<Stretch> stretches;
    std::size_t i = 0;
    while (i < samples.size() && samples[i] == 0) ++i;
    while (i < samples.size()) {
        std::size_t start = i;
        int signChanges = 0;
        for (++i; i < samples.size() && samples[i] != 0; ++i) {
            if ((samples[i] > 0) != (samples[i - 1] > 0)) ++signChanges;
        }
        double toneMs = static_cast<double>(i - start + 2) / kSamplesPerMs;
        stretches.push_back({signChanges / 2.0 / (toneMs / 1000.0), toneMs});
        std::size_t silenceStart = i;
        while (i < samples.size() && samples[i] == 0) ++i;
        double silenceMs = static_cast<double>(i - silenceStart - 2) / kSamplesPerMs;
        if (i < samples.size() && silenceMs > 1) stretches.push_back({0, silenceMs});
    }
    return stretches;
}

inline std::string describe(const std::vector<Stretch>& stretches) {
    std::string text;
    for (const Stretch& s : stretches) {
        text += "[" + std::to_string(std::lround(s.frequencyHz)) + " Hz, " +
                std::to_string(std::lround(s.durationMs)) + " ms] ";
    }
    return text;
}

// The samples SDL's disk audio driver wrote: 16-bit, mono, as the speaker
// asks for them.
inline std::vector<std::int16_t> samplesInFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Tones within 2% of their frequency and 1 ms of their length, in order.
inline void expectStretches(const std::vector<Stretch>& got, const std::vector<Stretch>& want) {
    ASSERT_EQ(got.size(), want.size()) << "written: " << describe(got);
    for (std::size_t i = 0; i < want.size(); ++i) {
        std::string where = "stretch " + std::to_string(i + 1) + " of " + describe(got);
        EXPECT_NEAR(got[i].durationMs, want[i].durationMs, 1.0) << where;
        if (want[i].frequencyHz == 0) {
            EXPECT_EQ(got[i].frequencyHz, 0) << where;
        } else {
            EXPECT_NEAR(got[i].frequencyHz, want[i].frequencyHz, want[i].frequencyHz * 0.02)
                << where;
        }
    }
}

}  // namespace skel
