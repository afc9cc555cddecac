// What a long key script costs to hold: the heap the read script takes
// beyond its text, in bytes a burst, and the time to read it and to make
// every burst. Built against any tree's pc/key_script.cpp
// (tools/bench_key_script.sh), so an older one can be set beside it.
//
//   bench_key_script [BURSTS]   (1170000)

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/key_script.h"

namespace {

using Clock = std::chrono::steady_clock;

std::size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t bursts = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1170000;
    const char* const pattern[] = {"2", "d", "Right", "Enter", "y+Enter", "Space"};
    std::string text;
    for (std::size_t i = 0; i < bursts; ++i) {
        text += pattern[i % std::size(pattern)];
        text += ' ';
    }
    std::size_t textBytes = text.size();
    std::string error;
    std::size_t before = heapInUse();
    Clock::time_point started = Clock::now();
    std::optional<skel::KeyScript> script = skel::KeyScript::read(std::move(text), error);
    double readMs = msSince(started);
    if (!script) {
        std::fprintf(stderr, "bench_key_script: %s\n", error.c_str());
        return 1;
    }
    // The text moved into the script is not the script's own cost.
    std::size_t held = heapInUse() - before;
    started = Clock::now();
    std::size_t keys = 0;
    for (std::size_t i = 0; i < script->size(); ++i) keys += (*script)[i].keys.size();
    double makeMs = msSince(started);
    std::printf(
        "%zu bursts, %zu keys, text %.1f MB: held beyond the text %.2f MB = %.2f bytes a burst; "
        "read %.1f ms, every burst made %.1f ms\n",
        script->size(), keys, textBytes / 1e6, held / 1e6,
        static_cast<double>(held) / static_cast<double>(script->size()), readMs, makeMs);
    return 0;
}
