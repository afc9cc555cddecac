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

#include "pictures_folder.h"
#include "png_image.h"
#include "screen.h"
#include "sdl_keys.h"
#include "sdl_picture.h"
#include "sdl_speaker.h"
#include "window_icon.h"
#include "window_title.h"

namespace skel {
namespace {

using Clock = std::chrono::steady_clock;

int stopSignalPipe[2] = {-1, -1};

extern "C" void onStopSignal(int) {
    int savedErrno = errno;
    char byte = 'q';
    [[maybe_unused]] ssize_t written = write(stopSignalPipe[1], &byte, 1);
    errno = savedErrno;
}

// SIGINT and SIGTERM end the run like closing the window. A signal cannot wake
// SDL's event wait by itself, so the handler only writes to a pipe, and a
// small thread turns that into a quit event, which SDL delivers to the waiting
// thread at once.
class StopSignals {
  public:
    StopSignals() {
        if (pipe2(stopSignalPipe, O_CLOEXEC) != 0) return;
        watcher_ = std::thread([] {
            char byte = 0;
            while (read(stopSignalPipe[0], &byte, 1) == 1 && byte == 'q') {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, &oldInterrupt_);
        sigaction(SIGTERM, &action, &oldTerminate_);
    }

    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    ~StopSignals() {
        if (!watcher_.joinable()) return;
        sigaction(SIGINT, &oldInterrupt_, nullptr);
        sigaction(SIGTERM, &oldTerminate_, nullptr);
        char byte = 'x';
        [[maybe_unused]] ssize_t written = write(stopSignalPipe[1], &byte, 1);
        watcher_.join();
        close(stopSignalPipe[0]);
        close(stopSignalPipe[1]);
    }

  private:
    std::thread watcher_;
    struct sigaction oldInterrupt_ {};
    struct sigaction oldTerminate_ {};
};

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

constexpr const char* kWindowTitle = "Skelvandrium";
constexpr const char* kAppId = "io.github.skelvandrium.Skelvandrium";

std::filesystem::path screenshotPath(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path path = folder / (std::string("skelvandrium-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n) {
        path = folder / (std::string("skelvandrium-") + stamp + "-" + std::to_string(n) + ".png");
    }
    return path;
}

void setWindowIcon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
        kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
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

// The desktop matches the window to its menu entry and icon by its class.
// This SDL reads the class from the environment only, while it opens the
// window; one set by the user stays, and ours is gone again afterwards, so
// that the host program started later does not inherit it.
class WindowClass {
  public:
    WindowClass() {
        for (const char* name : kVariables) {
            if (std::getenv(name) == nullptr && setenv(name, kAppId, 0) == 0)
                setHere_.push_back(name);
        }
    }
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;
    ~WindowClass() {
        for (const char* name : setHere_) unsetenv(name);
    }

  private:
    static constexpr std::array<const char*, 2> kVariables = {"SDL_VIDEO_X11_WMCLASS",
                                                              "SDL_VIDEO_WAYLAND_WMCLASS"};
    std::vector<const char*> setHere_;
};

class SdlBackend final : public Backend {
  public:
    SdlBackend(SDL_Window* window, std::string screenshotDir)
        : window_(window), screenshotDir_(std::move(screenshotDir)) {
        SDL_StartTextInput();
        SDL_ShowCursor(isFullScreen() ? SDL_DISABLE : SDL_ENABLE);
    }

    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    ~SdlBackend() override {
        stopSignals_.reset();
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

    // The caption stands in the title for a few seconds; the waits wake up
    // when it is due to go.
    void caption(const std::string& text) override {
        title_.show(std::string(kWindowTitle) + " - " + text, std::chrono::seconds(3),
                    Clock::now());
    }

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
        title_.restoreIfDue(Clock::now());
        std::optional<double> waitMs = speaker_->msUntilQuiet();
        if (std::optional<Clock::time_point> restore = title_.restoreAt()) {
            double untilRestore =
                std::chrono::duration<double, std::milli>(*restore - Clock::now()).count();
            waitMs = std::min(waitMs.value_or(untilRestore), untilRestore);
        }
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
            if (command == WindowCommand::Describe) sink.describeRequested();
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

    void saveScreenshot() {
        std::error_code made;
        std::filesystem::path folder = std::filesystem::absolute(
            screenshotFolder(screenshotDir_, [](const char* name) { return std::getenv(name); }),
            made);
        std::filesystem::create_directories(folder, made);
        std::string name = screenshotPath(folder).string();
        std::string error;
        if (made) {
            std::cerr << "skelvandrium: cannot make the folder " << folder.string() << ": "
                      << made.message() << std::endl;
        } else if (writeIndexedPng(name, Screen::kWidth, Screen::kHeight, frame_, framePalette_,
                                   error)) {
            std::cout << "Screenshot saved to " << name << std::endl;
            title_.show(std::string(kWindowTitle) + " - Screenshot saved", std::chrono::seconds(3),
                        Clock::now());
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
    std::string screenshotDir_;
    WindowTitle title_{kWindowTitle, [this](const std::string& text) {
                           SDL_SetWindowTitle(window_, text.c_str());
                       }};
    Clock::time_point started_ = Clock::now();
    static constexpr double kToneLeadMs = 25;
    Clock::time_point tonesEnd_{};
    std::array<std::uint8_t, Screen::kWidth * Screen::kHeight> frame_{};
    std::vector<std::uint32_t> framePalette_;
    std::unique_ptr<Speaker> speaker_ = std::make_unique<Speaker>();
    std::unique_ptr<StopSignals> stopSignals_ = std::make_unique<StopSignals>();
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(const WindowOptions& options, std::string& error) {
    // The window surface path: no OpenGL probing at start-up.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A card game waiting for a key should not keep the display awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    WindowClass windowClass;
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
    SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, scale * 320, scale * 240, flags);
    if (window == nullptr) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    setWindowIcon(window);
    return std::make_unique<SdlBackend>(window, options.screenshotDir);
}

}  // namespace skel
