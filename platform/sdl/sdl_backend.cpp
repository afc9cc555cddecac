#include "sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "png_image.h"
#include "screen.h"
#include "sdl_keys.h"
#include "sdl_picture.h"
#include "sdl_speaker.h"
#include "sdl_stop_wake.h"
#include "x_display.h"

namespace skel {
namespace {

using Clock = std::chrono::steady_clock;

// With SKEL_FRAME_LOG set, each key and each presented frame is logged to
// standard error with the wall-clock time, for measuring start-up and the
// delay from a key to its frame from outside the process.
void logFrameEvent(const char* what) {
    static const bool enabled = std::getenv("SKEL_FRAME_LOG") != nullptr;
    if (!enabled) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "frame-log %s %lld.%06ld\n", what, static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000);
}

std::string screenshotName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("skelvandrium-") + stamp + ".png";
    for (int n = 2; std::filesystem::exists(name); ++n) {
        name = std::string("skelvandrium-") + stamp + "-" + std::to_string(n) + ".png";
    }
    return name;
}

// A scale that leaves room for the desktop's panels and the window frame.
int fittingScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
    return std::max(2, std::min(usable.w * 9 / 10 / 320, usable.h * 9 / 10 / 240));
}

// Left to itself SDL tries every driver in turn, printing the complaints of
// those that fail and ending with an invisible off-screen one. The one that
// can work is known from the environment: X, Wayland, or with neither the
// graphics of the console. SDL_VIDEODRIVER still chooses any driver.
const char* videoDriver() {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) return nullptr;
    if (std::getenv("DISPLAY") != nullptr) return "x11";
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) return "wayland";
    return "KMSDRM";
}

class SdlBackend final : public Backend {
  public:
    explicit SdlBackend(SDL_Window* window) : window_(window) {
        SDL_StartTextInput();
        SDL_ShowCursor(isFullScreen() ? SDL_DISABLE : SDL_ENABLE);
    }

    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    ~SdlBackend() override {
        forgetLostDisplayHook();
        stopWake_.reset();
        speaker_.reset();
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    void present(const Screen& screen) override {
        std::copy(screen.pixels().begin(), screen.pixels().end(), frame_.begin());
        std::span<const std::uint32_t> palette = screen.palette();
        framePalette_.assign(palette.begin(), palette.end());
        redraw();
        logFrameEvent("present");
    }

    void pollInput(KeySink& sink) override {
        SDL_Event event{};
        while (SDL_PollEvent(&event)) handleEvent(event, sink);
    }

    void waitInput(KeySink& sink, double timeoutMs) override {
        std::optional<Clock::time_point> deadline;
        if (timeoutMs >= 0) deadline = Clock::now() + toDuration(timeoutMs);
        do {
            if (waitForEvents(sink, deadline)) return;
        } while (!deadline || Clock::now() < *deadline);
    }

    double nowMs() override {
        return std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    }

    void pause(KeySink& sink, double durationMs) override {
        Clock::time_point deadline = Clock::now() + toDuration(durationMs);
        while (Clock::now() < deadline) waitForEvents(sink, deadline);
    }

    // The game goes on once the tone has sounded, as on the machine, but a
    // little before its very end, so that the next tone is queued before the
    // device runs dry and a tune plays without gaps.
    void playTone(KeySink& sink, int frequencyHz, double durationMs) override {
        speaker_->play(frequencyHz, durationMs);
        Clock::time_point now = Clock::now();
        tonesEnd_ = std::max(tonesEnd_, now) + toDuration(durationMs);
        Clock::time_point goOn = tonesEnd_ - toDuration(kToneLeadMs);
        while (Clock::now() < goOn) waitForEvents(sink, goOn);
    }

    bool isHeadless() const override { return false; }

  private:
    static Clock::duration toDuration(double ms) {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double, std::milli>(ms));
    }

    // Sleeps in SDL's event wait until an event comes or the deadline passes,
    // then handles every waiting event. While tones are sounding the wait also
    // ends when they are over, so the speaker can let its device go. Returns
    // whether a key reached the sink.
    bool waitForEvents(KeySink& sink, std::optional<Clock::time_point> deadline) {
        speaker_->releaseIfQuiet();
        std::optional<double> waitMs = speaker_->msUntilQuiet();
        if (deadline) {
            double untilDeadline =
                std::chrono::duration<double, std::milli>(*deadline - Clock::now()).count();
            waitMs = std::min(waitMs.value_or(untilDeadline), untilDeadline);
        }
        SDL_Event event{};
        int timeout = waitMs ? static_cast<int>(std::ceil(std::max(0.0, *waitMs))) : -1;
        if (!SDL_WaitEventTimeout(&event, timeout)) return false;
        bool keyDelivered = handleEvent(event, sink);
        while (SDL_PollEvent(&event)) keyDelivered = handleEvent(event, sink) || keyDelivered;
        return keyDelivered;
    }

    bool handleEvent(const SDL_Event& event, KeySink& sink) {
        switch (event.type) {
            case SDL_QUIT:
                sink.quitRequested();
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    redraw();
                }
                return false;
            case SDL_KEYDOWN:
                return handleKeyDown(event.key, sink);
            case SDL_TEXTINPUT: {
                std::vector<std::string> keys = keyTextsForText(event.text.text);
                for (const std::string& key : keys) deliver(key, sink);
                return !keys.empty();
            }
            default:
                return false;
        }
    }

    bool handleKeyDown(const SDL_KeyboardEvent& key, KeySink& sink) {
        WindowCommand command = windowCommandFor(key.keysym.scancode, key.keysym.mod);
        if (command != WindowCommand::None) {
            if (key.repeat != 0) return false;
            if (command == WindowCommand::ToggleFullScreen) toggleFullScreen();
            if (command == WindowCommand::Screenshot) saveScreenshot();
            return false;
        }
        std::string text = keyTextForKeyDown(key.keysym.scancode, key.keysym.mod);
        if (text.empty()) return false;
        deliver(text, sink);
        return true;
    }

    static void deliver(const std::string& key, KeySink& sink) {
        logFrameEvent("key");
        sink.keyTyped(key);
    }

    bool isFullScreen() const {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

    void toggleFullScreen() {
        bool fullScreen = !isFullScreen();
        SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        SDL_ShowCursor(fullScreen ? SDL_DISABLE : SDL_ENABLE);
        redraw();
    }

    void saveScreenshot() const {
        std::string name = screenshotName();
        std::string error;
        if (writeIndexedPng(name, Screen::kWidth, Screen::kHeight, frame_, framePalette_, error)) {
            std::cout << "Screenshot saved to " << name << std::endl;
        } else {
            std::cerr << "skelvandrium: cannot write " << name << ": " << error << std::endl;
        }
    }

    // Draws the last presented frame into the window's surface, scaled on the
    // CPU: the surface path needs no graphics driver, which keeps start-up
    // quick and memory small.
    void redraw() {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        std::array<std::uint32_t, 256> colours{};
        Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        colours.fill(black);
        for (std::size_t i = 0; i < framePalette_.size(); ++i) {
            std::uint32_t rgb = framePalette_[i];
            colours[i] =
                SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
        SDL_FillRect(surface, nullptr, black);
        PictureRect rect = pictureRect(surface->w, surface->h);
        if (surface->format->BytesPerPixel == 4) {
            scalePicture(frame_, colours, static_cast<std::uint32_t*>(surface->pixels),
                         surface->pitch / 4, rect);
        } else {
            redrawThroughStaging(surface, rect);
        }
        SDL_UpdateWindowSurface(window_);
    }

    // Displays of fewer than 32 bits a pixel are rare; scale at 32 bits and
    // let SDL convert.
    void redrawThroughStaging(SDL_Surface* surface, PictureRect rect) {
        SDL_Surface* staging = SDL_CreateRGBSurfaceWithFormat(0, rect.width, rect.height, 32,
                                                              SDL_PIXELFORMAT_XRGB8888);
        if (staging == nullptr) return;
        std::array<std::uint32_t, 256> colours{};
        for (std::size_t i = 0; i < framePalette_.size(); ++i) colours[i] = framePalette_[i];
        scalePicture(frame_, colours, static_cast<std::uint32_t*>(staging->pixels),
                     staging->pitch / 4, PictureRect{0, 0, rect.width, rect.height});
        SDL_Rect place{rect.x, rect.y, rect.width, rect.height};
        SDL_BlitSurface(staging, nullptr, surface, &place);
        SDL_FreeSurface(staging);
    }

    SDL_Window* window_ = nullptr;
    Clock::time_point started_ = Clock::now();
    static constexpr double kToneLeadMs = 25;
    Clock::time_point tonesEnd_{};
    std::array<std::uint8_t, Screen::kWidth * Screen::kHeight> frame_{};
    std::vector<std::uint32_t> framePalette_;
    std::unique_ptr<Speaker> speaker_ = std::make_unique<Speaker>();
    std::unique_ptr<StopWake> stopWake_ = std::make_unique<StopWake>();
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(const WindowOptions& options, std::string& error) {
    // The window surface path: no OpenGL probing at start-up.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A card game waiting for a key should not keep the display awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    endRunOnLostDisplay(options.onLostDisplay);
    const char* driver = videoDriver();
    if (driver != nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = driver != nullptr && std::strcmp(driver, "KMSDRM") == 0
                    ? "no display (DISPLAY is not set, and the console offers no graphics)"
                    : SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    int scale = options.scale > 0 ? options.scale : fittingScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("Skelvandrium", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, scale * 320, scale * 240, flags);
    if (window == nullptr) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    return std::make_unique<SdlBackend>(window);
}

}  // namespace skel
