// Prints how long the window's scaler takes to draw one frame of the game's
// table at a window size, for each scaling. Not a test: it measures, it does
// not judge.
//
//   bench_scaler [WIDTH HEIGHT [FRAMES]]     (default 1920 1080 300)

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/picture_scaler.h"
#include "pc/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// A busy frame: lines, boxes and text in all four colours.
skel::Screen busyScreen() {
    skel::Screen screen;
    screen.setGraphicsMode();
    for (int i = 0; i < 40; ++i) screen.drawLine(i * 8, 0, 319 - i * 8, 199, i % 4);
    screen.fillBox(49, 129, 88, 177, 3);
    screen.drawBox(145, 143, 164, 167, 1);
    for (int row = 1; row <= 25; row += 2) {
        screen.locate(row, 1);
        screen.printText("Skelvandrium 0123456789 ABCDEFGHIJKLMN", false);
    }
    return screen;
}

}  // namespace

int main(int argc, char** argv) {
    int width = argc > 2 ? std::atoi(argv[1]) : 1920;
    int height = argc > 2 ? std::atoi(argv[2]) : 1080;
    int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    if (width < 1 || height < 1 || frames < 1) {
        std::fprintf(stderr, "usage: bench_scaler [WIDTH HEIGHT [FRAMES]]\n");
        return 2;
    }
    skel::Screen screen = busyScreen();
    std::array<std::uint32_t, 256> colours{};
    std::span<const std::uint32_t> palette = screen.palette();
    std::copy(palette.begin(), palette.end(), colours.begin());
    std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height);
    const struct {
        const char* name;
        skel::WindowScaling scaling;
    } scalings[] = {{"sharp", skel::WindowScaling::Sharp},
                    {"nearest", skel::WindowScaling::Nearest},
                    {"square", skel::WindowScaling::Square}};
    std::printf("%d frames at %dx%d\n", frames, width, height);
    for (const auto& s : scalings) {
        auto setUp = Clock::now();
        skel::PictureScaler scaler(s.scaling, width, height);
        double setUpMs = std::chrono::duration<double, std::milli>(Clock::now() - setUp).count();
        std::vector<double> ms;
        for (int i = 0; i < frames; ++i) {
            auto start = Clock::now();
            scaler.scale(screen.pixels(), colours, target.data(), width);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        const skel::PictureRect& rect = scaler.rect();
        std::printf(
            "  %-8s picture %4dx%-4d  frame min %.3f  median %.3f  max %.3f ms"
            "  (set-up for the size %.3f ms)\n",
            s.name, rect.width, rect.height, ms.front(), ms[ms.size() / 2], ms.back(), setUpMs);
    }
    return 0;
}
