// A stand-in pad for the window's figures, loaded into the game with
// LD_PRELOAD: when the game starts SDL's controller subsystem, SDL's virtual
// controller is plugged in, as a pad plugged in before the game started
// would be. With SKEL_BENCH_PAD_FIFO naming a FIFO, each line written to it
// presses the button it names (a, right) for 100 ms, logging the press as
// "frame-log pad" with the wall-clock time, as the game logs its keys.

#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

SDL_Joystick* pad = nullptr;

void logPress() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "frame-log pad %lld.%06ld\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000);
}

void pressFromFifo(const std::string& fifo) {
    for (;;) {
        std::ifstream in(fifo);
        std::string line;
        while (std::getline(in, line)) {
            SDL_GameControllerButton button =
                line == "right" ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_A;
            logPress();
            SDL_JoystickSetVirtualButton(pad, button, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            SDL_JoystickSetVirtualButton(pad, button, 0);
        }
        if (!in.eof()) return;
    }
}

void plugIn() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return;
    pad = SDL_JoystickOpen(index);
    if (pad == nullptr) return;
    if (const char* fifo = std::getenv("SKEL_BENCH_PAD_FIFO")) {
        std::thread(pressFromFifo, std::string(fifo)).detach();
    }
}

}  // namespace

extern "C" int SDL_InitSubSystem(Uint32 flags) {
    using Init = int (*)(Uint32);
    static Init real = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
    int result = real(flags);
    if (result == 0 && (flags & SDL_INIT_GAMECONTROLLER) != 0 && pad == nullptr) plugIn();
    return result;
}
