// The least an SDL program can do, as a floor for the game's window figures:
// a window of the given size that waits for events and, at each key, fills its
// surface and presents it, logging the key and the frame as the game does
// with SKEL_FRAME_LOG. With a pad it opens SDL's virtual controller: "pad"
// leaves SDL to read it as it likes, "padframe" reads it once a display frame.
//
//   sdl_floor nopad|pad|padframe WIDTH HEIGHT

#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void logEvent(const char* what) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "frame-log %s %lld.%06ld\n", what, static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000);
}

void present(SDL_Window* window, Uint8 shade) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, shade, shade, shade));
    SDL_UpdateWindowSurface(window);
    logEvent("present");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: sdl_floor nopad|pad|padframe WIDTH HEIGHT\n");
        return 2;
    }
    const bool pad = std::strcmp(argv[1], "nopad") != 0;
    const bool perFrame = std::strcmp(argv[1], "padframe") == 0;
    if (perFrame) SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | (pad ? SDL_INIT_GAMECONTROLLER : 0)) != 0) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::atoi(argv[2]), std::atoi(argv[3]), 0);
    if (window == nullptr) return 1;
    if (pad) {
        int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0 || SDL_GameControllerOpen(index) == nullptr) {
            std::fprintf(stderr, "sdl_floor: no virtual pad: %s\n", SDL_GetError());
            return 1;
        }
    }
    present(window, 0);
    Uint8 shade = 0;
    Uint32 nextRead = SDL_GetTicks();
    for (;;) {
        SDL_Event event{};
        int timeout = -1;
        if (perFrame)
            timeout = static_cast<int>(std::max<Sint64>(0, Sint64{nextRead} - SDL_GetTicks()));
        bool got = SDL_WaitEventTimeout(&event, timeout) != 0;
        if (perFrame && SDL_GetTicks() >= nextRead) {
            SDL_GameControllerUpdate();
            nextRead += 16;
        }
        while (got || SDL_PollEvent(&event)) {
            got = false;
            if (event.type == SDL_QUIT) {
                SDL_DestroyWindow(window);
                SDL_Quit();
                return 0;
            }
            if (event.type == SDL_KEYDOWN) {
                logEvent("key");
                present(window, shade += 40);
            }
        }
    }
}
