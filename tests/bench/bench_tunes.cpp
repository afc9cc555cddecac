// Silences inside tunes as the window plays them: the window backend
// (offscreen video, SDL's disk audio driver writing to a file) is given the
// game's tunes of two and four tones, one tone after another as the game
// gives them, with a frame presented between tunes; the file is then searched
// for runs of silence between sounding samples. These tunes have no rests, so
// every silence inside one is a gap. Built against any tree's window backend
// (tools/bench_tune_gaps.sh), so an older one can be set beside it.
//
//   bench_tunes SOUND_FILE

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/sdl/sdl_backend.h"
#include "pc/screen.h"

namespace {

class NoKeys final : public skel::KeySink {
  public:
    void keyTyped(const std::string&) override {}
    void pointerPressed(const skel::PointerEvent&) override {}
    void padPressed(const skel::PadEvent&) override {}
    void quitRequested() override {}
};

// The game's tunes: frequency and ticks of each tone.
using Tune = std::vector<std::pair<int, int>>;
const std::vector<Tune> kTunes = {
    {{750, 5}, {500, 10}},                       // a refused card
    {{500, 5}, {750, 10}, {500, 5}, {750, 10}},  // the player goes out
    {{750, 5}, {500, 10}, {750, 5}, {500, 10}},  // the computer goes out
    {{500, 5}, {750, 10}},                       // a tally
    {{750, 5}, {500, 5}, {750, 10}},             // a tally
};
constexpr double kTicksPerSecond = 18.2;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_tunes SOUND_FILE\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", argv[1], 1);
    skel::WindowOptions options;
    options.fullScreen = false;
    options.scale = 1;
    std::string error;
    std::unique_ptr<skel::Backend> window = skel::makeSdlBackend(options, error);
    if (!window) {
        std::fprintf(stderr, "bench_tunes: %s\n", error.c_str());
        return 1;
    }
    NoKeys sink;
    skel::Screen screen;
    std::vector<std::size_t> tuneStarts;
    double expectedMs = 0;
    for (int round = 0; round < 3; ++round) {
        for (const Tune& tune : kTunes) {
            for (auto [hz, ticks] : tune) {
                window->playTone(sink, hz, ticks * 1000.0 / kTicksPerSecond);
                expectedMs += ticks * 1000.0 / kTicksPerSecond;
            }
            window->present(screen);
            // Between tunes the game waits for a key: here a quiet second,
            // which also parts the tunes clearly in the file.
            window->pause(sink, 1000);
        }
    }
    window.reset();

    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
    std::size_t count = bytes.size() / 2;
    constexpr double kRate = 44100;
    int gaps = 0;
    double longest = 0;
    double total = 0;
    std::size_t last = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (samples[i] == 0) continue;
        // More than the zero at the two ends of adjacent tones, less than the
        // quiet between tunes.
        if (last != count && i - last > 4) {
            double ms = static_cast<double>(i - last - 1) * 1000 / kRate;
            if (ms < 500) {
                ++gaps;
                longest = std::max(longest, ms);
                total += ms;
            }
        }
        last = i;
    }
    std::printf(
        "%zu tunes, %.0f ms of tones: %d gaps inside tunes, longest %.1f ms, in all %.1f ms\n",
        kTunes.size() * 3, expectedMs, gaps, longest, total);
    return 0;
}
