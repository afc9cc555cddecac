#include "host/sdl/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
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

#include "host/key_remap.h"
#include "host/output_file.h"
#include "host/picture_scaler.h"
#include "host/pictures_folder.h"
#include "host/png_image.h"
#include "host/screen_marks.h"
#include "host/sdl/key_cap_layout.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/sdl_pad.h"
#include "host/sdl/sdl_speaker.h"
#include "host/sdl/sdl_stop_wake.h"
#include "host/sdl/settings_panel_view.h"
#include "host/sdl/window_icon.h"
#include "host/sdl/window_overlay.h"
#include "host/sdl/window_title.h"
#include "host/sdl/x11_full_screen.h"
#include "host/sdl/x_display.h"
#include "host/settings_panel.h"
#include "pc/key_script.h"
#include "pc/machine.h"
#include "pc/message.h"
#include "pc/screen.h"

namespace skel {
namespace {

using Clock = std::chrono::steady_clock;

bool frameLogEnabled() {
    static const bool enabled = std::getenv("SKEL_FRAME_LOG") != nullptr;
    return enabled;
}

// With SKEL_FRAME_LOG set, each key, pointer event, wait for a key, pause
// (with its length in ms), tone (with its frequency) and presented frame is
// logged to standard error with the wall-clock time, for measuring start-up,
// the delay from a key to its frame and how long the screen stands while a
// tone sounds, from outside the process, and for tests to know where the
// game is.
void logFrameEvent(const char* what, const std::string& detail = "") {
    if (!frameLogEnabled()) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "frame-log %s %lld.%06ld%s%s\n", what, static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000, detail.empty() ? "" : " ", detail.c_str());
}

constexpr const char* kWindowTitle = "Skelvandrium";
constexpr const char* kAppId = SKEL_APP_ID;

// The stem of a screenshot's file name: the time it was taken.
std::string screenshotStem() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("skelvandrium-") + stamp;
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
int fittingScale(const SDL_Rect& usable) {
    return std::max(1, std::min(usable.w * 9 / 10 / 320, usable.h * 9 / 10 / 240));
}

// The scale asked for, or the largest below it whose window fits the
// desktop's usable area.
int scaleThatFits(int wanted, const SDL_Rect& usable) {
    return std::max(1, std::min({wanted, usable.w / 320, usable.h / 240}));
}

bool hasByteChannels(const SDL_PixelFormat& format) {
    auto byteMask = [](Uint32 mask) {
        return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
    };
    return format.BytesPerPixel == 4 && byteMask(format.Rmask) && byteMask(format.Gmask) &&
           byteMask(format.Bmask);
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
    // The window comes hidden, so that full screen is set up before it is
    // first shown. The pointer stays visible in full screen too: it plays.
    SdlBackend(SDL_Window* window, const WindowOptions& options)
        : window_(window),
          screenshotDir_(options.screenshotDir),
          captions_(options.captions),
          scaling_(options.scaling),
          x11_(X11FullScreen::of(window)),
          keyCaps_(options.keyCaps),

          settings_(options.settings),
          keptSettings_(options.keptSettings),
          settingsPath_(options.settingsPath),
          say_(options.say),
          setVoice_(options.setVoice),
          setSpeech_(options.setSpeech),
          statistics_(options.statistics),
          keyRemap_(options.settings.keys),
          padRemap_(options.settings.pad) {
        SDL_StartTextInput();
        speaker_->setVolume(options.volume, options.muted);
        if (setVoice_) setVoice_(settings_.speechRate, settings_.speechVolume);
        if (options.fullScreen) setFullScreen(true);
        SDL_ShowWindow(window_);
        // The window manager's first placing of the window, so the first
        // frame is drawn for the size the window really has.
        SDL_PumpEvents();
    }

    const std::string& stopWakeError() const { return stopWake_->error(); }

    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The run has ended: the window goes at once, and so does the process,
    // without waiting for tones still queued to drain.
    ~SdlBackend() override {
        forgetLostDisplayHook();
        stopWake_.reset();
        pads_.reset();
        bool audioAbandoned = speaker_->abandon();
        speaker_.reset();
        SDL_DestroyWindow(window_);
        if (audioAbandoned) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        } else {
            SDL_Quit();
        }
    }

    // A screen drawn after a tone appears once the tone is over, as the
    // game would only have gone on then.
    void present(const Screen& screen) override {
        if (Clock::now() < tonesEnd_) std::this_thread::sleep_until(tonesEnd_);
        std::span<const std::uint8_t> pixels = screen.pixels();
        std::span<const std::uint32_t> palette = screen.palette();
        // Most frames change a few lines (a card, the cursor, a message):
        // only those are scaled again and sent to the display.
        int first = 0;
        while (first < Screen::kHeight && rowSame(pixels, first)) ++first;
        int last = Screen::kHeight - 1;
        while (last > first && rowSame(pixels, last)) --last;
        bool samePalette =
            std::equal(palette.begin(), palette.end(), framePalette_.begin(), framePalette_.end());
        std::copy(pixels.begin(), pixels.end(), frame_.begin());
        if (!samePalette) framePalette_.assign(palette.begin(), palette.end());
        // Marks come and go with the frames, anywhere over the picture.
        bool sameMarks = screenMarks() == drawnMarks_;
        if (!samePalette || !sameMarks || !pictureDrawn_ || !redrawLines(first, last)) redraw();
        if (frameLogEnabled())
            logFrameEvent("present", "|" + screen.rowAsText(Screen::kRows) + "|");
    }

    void pollInput(KeySink& sink) override {
        pads_->lookIfDue(nowMs());
        SDL_Event event{};
        while (SDL_PollEvent(&event)) handleEvent(event, sink);
    }

    void waitInput(KeySink& sink, double timeoutMs) override {
        std::optional<Clock::time_point> deadline;
        if (timeoutMs >= 0) deadline = Clock::now() + toDuration(timeoutMs);
        logFrameEvent("wait");
        showPromptCaps();
        do {
            if (waitForEvents(sink, deadline)) return;
        } while (!deadline || Clock::now() < *deadline);
    }

    double nowMs() override {
        return std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    }

    void pause(KeySink& sink, double durationMs) override {
        if (frameLogEnabled()) logFrameEvent("pause", std::to_string(std::lround(durationMs)));
        Clock::time_point deadline = Clock::now() + toDuration(durationMs);
        while (Clock::now() < deadline) waitForEvents(sink, deadline);
    }

    // The game goes on once the tone has sounded, as on the machine, but a
    // little before its very end, so that the next tone is queued before the
    // device runs dry and a tune plays as one run of samples. A device may
    // take its samples ahead of the wall clock (SDL's disk driver does, by a
    // buffer or two), so the game also goes on once the device holds no more
    // than that little: it looks at the queue again after most of what is
    // left, never after all of it, so a device ahead is caught in time.
    void playTone(KeySink& sink, int frequencyHz, double durationMs) override {
        if (frameLogEnabled()) logFrameEvent("tone", std::to_string(frequencyHz));
        speaker_->play(frequencyHz, durationMs);
        Clock::time_point now = Clock::now();
        tonesEnd_ = std::max(tonesEnd_, now) + toDuration(durationMs);
        Clock::time_point goOn = tonesEnd_ - toDuration(kToneLeadMs);
        while ((now = Clock::now()) < goOn) {
            std::optional<double> queued = speaker_->msQueued();
            if (queued && *queued <= kToneLeadMs) return;
            Clock::time_point until = goOn;
            if (queued)
                until =
                    std::min(goOn, now + toDuration(std::max(1.0, (*queued - kToneLeadMs) * 0.8)));
            waitForEvents(sink, until);
        }
    }

    bool isHeadless() const override { return false; }

    // SDL's event queue may be added to from any thread.
    void wake() override {
        SDL_Event event{};
        event.type = wakeEvent();
        SDL_PushEvent(&event);
    }

    // The caption stands in the title for a few seconds, and over or beside
    // the picture for as long; the waits wake up when it is due to go.
    void caption(const std::string& text) override {
        if (captions_) notice(text);
    }

    void notice(const std::string& text) override {
        title_.show(std::string(kWindowTitle) + " - " + text, std::chrono::milliseconds(kCaptionMs),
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
        if (std::optional<double> untilPad = pads_->msUntilDue(nowMs())) {
            waitMs = std::min(waitMs.value_or(*untilPad), *untilPad);
        }
        if (deadline) {
            double untilDeadline =
                std::chrono::duration<double, std::milli>(*deadline - Clock::now()).count();
            waitMs = std::min(waitMs.value_or(untilDeadline), untilDeadline);
        }
        SDL_Event event{};
        int timeout = waitMs ? static_cast<int>(std::ceil(std::max(0.0, *waitMs))) : -1;
        bool keyDelivered = SDL_WaitEventTimeout(&event, timeout) && handleEvent(event, sink);
        pads_->lookIfDue(nowMs());
        while (SDL_PollEvent(&event)) keyDelivered = handleEvent(event, sink) || keyDelivered;
        RemappedPadSink remapped(sink, padRemap_);
        return (pads_->deliverRepeat(remapped, nowMs()) && remapped.delivered()) || keyDelivered;
    }

    static Uint32 wakeEvent() {
        static const Uint32 type = SDL_RegisterEvents(1);
        return type;
    }

    // A wake ends the wait as a key would.
    bool handleEvent(const SDL_Event& event, KeySink& sink) {
        if (event.type == wakeEvent()) return true;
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
                bool delivered = false;
                for (const std::string& key : keyTextsForText(event.text.text)) {
                    delivered = deliver(key, sink) || delivered;
                }
                return delivered;
            }
            case SDL_MOUSEMOTION:
                // The first move the player makes; the one SDL makes up as
                // the window appears under a pointer at rest moves nothing.
                if (event.motion.xrel != 0 || event.motion.yrel != 0) pointerUsed();
                return false;
            case SDL_MOUSEBUTTONDOWN:
                pointerUsed();
                if (event.button.button == SDL_BUTTON_MIDDLE ||
                    (event.button.button == SDL_BUTTON_LEFT &&
                     atPanelCap(event.button.x, event.button.y))) {
                    runPanel(sink);
                    return false;
                }
                if (event.button.button == SDL_BUTTON_LEFT &&
                    pressKeyCap(event.button.x, event.button.y, sink)) {
                    return true;
                }
                if (event.button.button == SDL_BUTTON_LEFT) {
                    return point(event.button.x, event.button.y, PointerButton::Left, sink);
                }
                if (event.button.button == SDL_BUTTON_RIGHT) {
                    return point(event.button.x, event.button.y, PointerButton::Right, sink);
                }
                return false;
            case SDL_MOUSEWHEEL:
                pointerUsed();
                return wheel(event.wheel, sink);
            case SDL_CONTROLLERBUTTONDOWN:
                if (event.cbutton.button == SDL_CONTROLLER_BUTTON_GUIDE) {
                    runPanel(sink);
                    return false;
                }
                return padEvent(event, sink);
            default:
                return padEvent(event, sink);
        }
    }

    // The pad's presses reach the game through the player's remapping.
    bool padEvent(const SDL_Event& event, KeySink& sink) {
        RemappedPadSink remapped(sink, padRemap_);
        return pads_->handle(event, remapped, nowMs()) && remapped.delivered();
    }

    // A point of the window, in the window's coordinates, as a point of the
    // emulated screen; nothing reaches the sink outside the picture.
    bool point(int windowX, int windowY, PointerButton button, KeySink& sink) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        if (width <= 0 || height <= 0) return false;
        std::optional<PictureScaler::Point> at =
            scaler_.screenPoint(windowX * scalerWidth_ / width, windowY * scalerHeight_ / height);
        if (!at) return false;
        logFrameEvent("pointer");
        sink.pointerPressed(PointerEvent{at->x, at->y, button});
        return true;
    }

    // A click on a key cap is its keys, typed.
    bool pressKeyCap(int windowX, int windowY, KeySink& sink) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        if (width <= 0 || height <= 0) return false;
        const PlacedCap* cap =
            keyCapAt(capLayout_, windowX * scalerWidth_ / width, windowY * scalerHeight_ / height);
        if (cap == nullptr) return false;
        if (frameLogEnabled()) {
            std::string keys;
            for (const std::string& key : cap->cap.keys) keys += " " + keyNameFromText(key);
            logFrameEvent("key-cap", cap->cap.label + keys);
        }
        for (const std::string& key : cap->cap.keys) sink.keyTyped(key);
        return true;
    }

    // Caps stand only for a player who uses the pointer (a keyboard player
    // has the keys): they appear at its first move, and from then on the moves
    // are of no more interest (nor do they wake the game).
    void pointerUsed() {
        if (pointerUsed_) return;
        pointerUsed_ = true;
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
        redraw();
    }

    // The caps follow the prompt the game waits at, and the game as it
    // stands then (the suit the box shows); drawn again only when they
    // change.
    void showPromptCaps() {
        if (keyCaps_ == nullptr || !hasMachine()) return;
        PromptCaps caps = keyCaps_(machine().prompt());
        if (sameCaps(caps, promptCaps_)) return;
        promptCaps_ = std::move(caps);
        redraw();
    }

    static bool sameCaps(const PromptCaps& a, const PromptCaps& b) {
        if (a.caps.size() != b.caps.size() || a.shown != b.shown) return false;
        for (std::size_t i = 0; i < a.caps.size(); ++i) {
            if (a.caps[i].label != b.caps[i].label || a.caps[i].keys != b.caps[i].keys) {
                return false;
            }
        }
        return true;
    }

    // For tests that click the caps: where each one stands, in the window's
    // pixels, whenever they are laid out anew.
    void logCaps() {
        if (!frameLogEnabled()) return;
        std::string boxes;
        for (const PlacedCap& placed : capLayout_.caps) {
            boxes += (boxes.empty() ? "" : " ") + placed.cap.label + ":" +
                     std::to_string(placed.box.x) + "," + std::to_string(placed.box.y) + "," +
                     std::to_string(placed.box.width) + "," + std::to_string(placed.box.height);
        }
        if (boxes != loggedCaps_) logFrameEvent("caps", boxes.empty() ? "none" : boxes);
        loggedCaps_ = boxes;
    }

    // For tests that step the delay question's digit: the digit the window
    // shows over the picture and where, in the window's pixels, or "none".
    void logShownChoice() {
        if (!frameLogEnabled()) return;
        std::string shown = "none";
        if (promptCaps_.shown) {
            OverlayBox box = shownChoiceBox(scaler_.rect(), *promptCaps_.shown);
            shown = promptCaps_.shown->text + ":" + std::to_string(box.x) + "," +
                    std::to_string(box.y) + "," + std::to_string(box.width) + "," +
                    std::to_string(box.height);
        }
        if (shown != loggedShown_) logFrameEvent("shown", shown);
        loggedShown_ = shown;
    }

    // Each wheel step is one event: a step away from the player is the
    // previous card, a step towards the player the next.
    bool wheel(const SDL_MouseWheelEvent& wheel, KeySink& sink) {
        int steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
        PointerButton button = steps > 0 ? PointerButton::WheelUp : PointerButton::WheelDown;
        bool delivered = false;
        for (int i = 0; i < std::abs(steps); ++i) {
            delivered = point(wheel.mouseX, wheel.mouseY, button, sink) || delivered;
        }
        return delivered;
    }

    bool handleKeyDown(const SDL_KeyboardEvent& key, KeySink& sink) {
        WindowCommand command = windowCommandFor(key.keysym.scancode, key.keysym.mod);
        if (command != WindowCommand::None) {
            if (key.repeat != 0) return false;
            if (command == WindowCommand::ToggleFullScreen) toggleFullScreen();
            if (command == WindowCommand::Screenshot) saveScreenshot();
            if (command == WindowCommand::Describe) sink.describeRequested();
            if (command == WindowCommand::Silence) sink.silenceRequested();
            if (command == WindowCommand::AskLastLine) sink.questionAsked(Question::LastLine);
            if (command == WindowCommand::AskTopCard) sink.questionAsked(Question::TopCard);
            if (command == WindowCommand::AskComputerMove) {
                sink.questionAsked(Question::ComputerMove);
            }
            if (command == WindowCommand::AskScore) sink.questionAsked(Question::Score);
            if (command == WindowCommand::Settings) runPanel(sink);
            if (command == WindowCommand::Statistics) runStatisticsPanel(sink);
            return false;
        }
        std::string text = keyTextForKeyDown(key.keysym.scancode, key.keysym.mod);
        if (text.empty()) return false;
        return deliver(text, sink);
    }

    // A host key reaches the game as the game key the player gave it, and
    // not at all when its own game key has another.
    bool deliver(const std::string& hostKey, KeySink& sink) const {
        std::string key = keyRemap_.gameKeyFor(hostKey);
        if (key.empty()) return false;
        logFrameEvent("key");
        sink.keyTyped(key);
        return true;
    }

    void toggleFullScreen() {
        setFullScreen(!fullScreen_);
        redraw();
    }

    // On X the window manager is asked, when one runs that can; with none the
    // window itself is made as large as the display and put over it. Either
    // way the new size arrives as a size change and the picture follows it.
    void setFullScreen(bool on) {
        if (!x11_) {
            SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        } else if (coversDisplay_ || (on && !x11_->windowManagerHandlesFullScreen())) {
            coverDisplay(on);
        } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0) {
            x11_->request(on);
        } else if (on) {
            x11_->markBeforeShowing();
        }
        fullScreen_ = on;
    }

    void coverDisplay(bool on) {
        if (on) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_Rect bounds{0, 0, windowed_.w, windowed_.h};
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
        coversDisplay_ = on;
    }

    // A picture saved or not is said in the window as well as on the
    // terminal, which a player at a full screen does not see.
    void saveScreenshot() {
        std::string error;
        std::string saved = writeScreenshot(error);
        if (saved.empty()) {
            printMessage("screenshot not saved: " + printable(error));
            title_.show(std::string(kWindowTitle) + " - Screenshot not saved",
                        std::chrono::milliseconds(kCaptionMs), Clock::now());
            return;
        }
        std::cout << "Screenshot saved to " << printable(saved) << std::endl;
        title_.show(std::string(kWindowTitle) + " - Screenshot saved",
                    std::chrono::milliseconds(kCaptionMs), Clock::now());
    }

    // The new file's path, or "" with the reason.
    std::string writeScreenshot(std::string& error) {
        std::string asked =
            screenshotFolder(screenshotDir_, [](const char* name) { return std::getenv(name); });
        if (asked.empty()) {
            error = "no pictures folder (HOME is not set; --screenshot-dir names one)";
            return "";
        }
        std::error_code made;
        std::filesystem::path folder = std::filesystem::absolute(asked, made);
        if (!made) std::filesystem::create_directories(folder, made);
        if (made) {
            error = "cannot make the folder " + folder.string() + ": " + made.message();
            return "";
        }
        std::string png;
        if (!encodeIndexedPng(Screen::kWidth, Screen::kHeight, frame_, framePalette_, png, error)) {
            return "";
        }
        std::string saved = writeNewFile(folder.string(), screenshotStem(), ".png", png, error);
        if (saved.empty()) error = "cannot write in " + folder.string() + ": " + error;
        return saved;
    }

    // Draws the last presented frame into the window's surface, scaled on the
    // CPU: the surface path needs no graphics driver, which keeps start-up
    // quick and memory small. The surface has the window's size as it is
    // now, after any switch or resize.
    void redraw() {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        if (surface->w != scalerWidth_ || surface->h != scalerHeight_) {
            scaler_ = PictureScaler(scaling_, surface->w, surface->h);
            scalerWidth_ = surface->w;
            scalerHeight_ = surface->h;
        }
        std::array<std::uint32_t, 256> colours = surfaceColours(surface);
        Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        fillAroundPicture(surface, black);
        capLayout_ = keyCapLayout(scaler_.rect(), surface->w, surface->h, promptCaps_);
        if (!pointerUsed_) capLayout_ = {};
        logCaps();
        logShownChoice();
        std::vector<OverlayBox> taken;
        for (const PlacedCap& placed : capLayout_.caps) taken.push_back(placed.box);
        panelCap_ = pointerUsed_ ? panelCap(scaler_.rect(), surface->w, taken) : std::nullopt;
        if (hasByteChannels(*surface->format)) {
            auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
            scaler_.scale(frame_, colours, pixels, surface->pitch / 4);
            drawOverlay(OverlayTarget{pixels, surface->pitch / 4, surface->w, surface->h},
                        SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF), black,
                        SDL_MapRGB(surface->format, 0xFF, 0xFF, 0x55));
            pictureDrawn_ = true;
            drawnMarks_ = screenMarks();
        } else {
            redrawThroughStaging(surface);
        }
        SDL_UpdateWindowSurface(window_);
    }

    bool rowSame(std::span<const std::uint8_t> pixels, int row) const {
        auto at = static_cast<std::ptrdiff_t>(row) * Screen::kWidth;
        return std::equal(pixels.begin() + at, pixels.begin() + at + Screen::kWidth,
                          frame_.begin() + at);
    }

    // Draws again the window lines of screen lines first..last of the frame
    // drawn whole before, and sends only them to the display; false, drawing
    // nothing, when the window's surface is not the one drawn before. The
    // overlay is drawn again over them as it stands.
    bool redrawLines(int first, int last) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || surface->w != scalerWidth_ || surface->h != scalerHeight_ ||
            !hasByteChannels(*surface->format)) {
            return false;
        }
        if (first > last) return true;
        std::array<std::uint32_t, 256> colours = surfaceColours(surface);
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        PictureScaler::Band band =
            scaler_.scaleScreenLines(frame_, colours, pixels, surface->pitch / 4, first, last);
        if (band.from >= band.to) return true;
        drawOverlay(OverlayTarget{pixels, surface->pitch / 4, surface->w, surface->h},
                    SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF),
                    SDL_MapRGB(surface->format, 0, 0, 0),
                    SDL_MapRGB(surface->format, 0xFF, 0xFF, 0x55));
        SDL_Rect lines{0, scaler_.rect().y + band.from, surface->w, band.to - band.from};
        SDL_UpdateWindowSurfaceRects(window_, &lines, 1);
        return true;
    }

    std::array<std::uint32_t, 256> surfaceColours(SDL_Surface* surface) const {
        std::array<std::uint32_t, 256> colours{};
        colours.fill(SDL_MapRGB(surface->format, 0, 0, 0));
        for (std::size_t i = 0; i < framePalette_.size(); ++i) {
            std::uint32_t rgb = framePalette_[i];
            colours[i] =
                SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
        return colours;
    }

    // Only the bars around the picture: the picture covers the rest, and a
    // full-screen surface is large to write twice.
    void fillAroundPicture(SDL_Surface* surface, Uint32 colour) const {
        const PictureRect& picture = scaler_.rect();
        const SDL_Rect bars[] = {
            {0, 0, surface->w, picture.y},
            {0, picture.y + picture.height, surface->w, surface->h - picture.y - picture.height},
            {0, picture.y, picture.x, picture.height},
            {picture.x + picture.width, picture.y, surface->w - picture.x - picture.width,
             picture.height},
        };
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, colour);
        }
    }

    // The hints' marks are yellow, the notices and caps white on black.
    void drawOverlay(OverlayTarget target, std::uint32_t ink, std::uint32_t paper,
                     std::uint32_t mark) const {
        drawScreenMarks(target.pixels, target.pitch, target.width, target.height, scaler_.rect(),
                        screenMarks(), mark);
        drawKeyCaps(target, capLayout_, ink, paper);
        if (promptCaps_.shown)
            drawShownChoice(target, scaler_.rect(), *promptCaps_.shown, ink, paper);
        // The prompt as the game stands now: a notice comes with a tone,
        // which may sound before the next wait for a key.
        ScreenArea quiet;
        if (keyCaps_ != nullptr && hasMachine()) quiet = keyCaps_(machine().prompt()).quiet;
        drawNotice(target,
                   noticeLayout(scaler_.rect(), target.width, target.height, notice_, quiet,
                                settings_.captionSize),
                   ink, paper);
        drawSettingsPanel(target, ink, paper);
        if (statisticsRows_) {
            drawPanel(target, panelLayout(scaler_.rect(), statisticsRows_->size(), statisticsRow_),
                      "Your games (F7 or Esc closes)", *statisticsRows_, statisticsRow_, ink,
                      paper);
        }
    }

    // Displays of other pixel layouts are rare; scale at 8 bits a channel and
    // let SDL convert.
    void redrawThroughStaging(SDL_Surface* surface) {
        SDL_Surface* staging =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (staging == nullptr) return;
        SDL_FillRect(staging, nullptr, 0);
        std::array<std::uint32_t, 256> colours{};
        for (std::size_t i = 0; i < framePalette_.size(); ++i) colours[i] = framePalette_[i];
        auto* pixels = static_cast<std::uint32_t*>(staging->pixels);
        scaler_.scale(frame_, colours, pixels, staging->pitch / 4);
        drawOverlay(OverlayTarget{pixels, staging->pitch / 4, staging->w, staging->h}, 0xFFFFFF, 0,
                    0xFFFF55);
        SDL_BlitSurface(staging, nullptr, surface, nullptr);
        SDL_FreeSurface(staging);
    }

    // The settings panel (F9, the pad's Guide button, its cap or a middle
    // click): while it is open the game waits inside this call, and nothing
    // the player does reaches it. Each change is applied and kept at once.
    void runPanel(KeySink& sink) {
        settings_.fullScreen = fullScreen_;
        panel_.emplace(settings_, keptSettings_);
        logFrameEvent("panel", "|" + panel_->spoken() + "|");
        tell(panel_->title() + ". " + panel_->spoken());
        redraw();
        PanelPads pads(*this);
        while (panel_) {
            speaker_->releaseIfQuiet();
            title_.restoreIfDue(Clock::now());
            SDL_Event event{};
            if (SDL_WaitEventTimeout(&event, panelWaitMs())) handlePanelEvent(event, sink, pads);
            pads_->lookIfDue(nowMs());
            if (panel_) pads_->deliverRepeat(pads, nowMs());
        }
        // Text the closing key still had queued is the panel's too.
        SDL_FlushEvent(SDL_TEXTINPUT);
        logFrameEvent("panel-closed");
        redraw();
    }

    // The statistics panel (F7): the figures of the kept games over the
    // picture, drawn like the settings panel; Up and Down move along the
    // lines (said with speech), Esc, Enter or F7 closes. While it is open the
    // game waits inside this call and nothing reaches it.
    void runStatisticsPanel(KeySink& sink) {
        if (!statistics_) return;
        statisticsRows_ = statistics_();
        if (statisticsRows_->empty()) statisticsRows_->push_back("No game kept yet");
        statisticsRow_ = 0;
        logFrameEvent("statistics");
        tell("Your games. " + statisticsRows_->front());
        redraw();
        while (statisticsRows_) {
            speaker_->releaseIfQuiet();
            title_.restoreIfDue(Clock::now());
            SDL_Event event{};
            if (!SDL_WaitEventTimeout(&event, panelWaitMs())) continue;
            if (event.type == SDL_QUIT) {
                statisticsRows_.reset();
                sink.quitRequested();
                return;
            }
            if (event.type == SDL_WINDOWEVENT) redraw();
            if (event.type != SDL_KEYDOWN) continue;
            SDL_Scancode key = event.key.keysym.scancode;
            std::size_t last = statisticsRows_->size() - 1;
            if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_F7 ||
                key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) {
                statisticsRows_.reset();
                tell("Statistics closed");
            } else if (key == SDL_SCANCODE_UP || key == SDL_SCANCODE_DOWN) {
                statisticsRow_ = key == SDL_SCANCODE_UP
                                     ? (statisticsRow_ == 0 ? 0 : statisticsRow_ - 1)
                                     : std::min(statisticsRow_ + 1, last);
                tell((*statisticsRows_)[statisticsRow_]);
            }
            redraw();
        }
        SDL_FlushEvent(SDL_TEXTINPUT);
        logFrameEvent("statistics-closed");
        redraw();
    }

    // The panel sleeps like the game's waits: until an event, the speaker's
    // release, the title's return or a held direction's repeat.
    int panelWaitMs() {
        std::optional<double> waitMs = speaker_->msUntilQuiet();
        auto sooner = [&](std::optional<double> ms) {
            if (ms) waitMs = std::min(waitMs.value_or(*ms), *ms);
        };
        if (std::optional<Clock::time_point> restore = title_.restoreAt()) {
            sooner(std::chrono::duration<double, std::milli>(*restore - Clock::now()).count());
        }
        sooner(pads_->msUntilDue(nowMs()));
        return waitMs ? static_cast<int>(std::ceil(std::max(0.0, *waitMs))) : -1;
    }

    // The pads' presses while the panel is open: raw, not remapped, so
    // that a player who has lost a button can still find it.
    class PanelPads final : public KeySink {
      public:
        explicit PanelPads(SdlBackend& window) : window_(window) {}
        void keyTyped(const std::string& /*keyText*/) override {}
        void pointerPressed(const PointerEvent& /*event*/) override {}
        void padPressed(const PadEvent& event) override { window_.panelPad(event.button); }
        void quitRequested() override {}

      private:
        SdlBackend& window_;
    };

    void handlePanelEvent(const SDL_Event& event, KeySink& sink, PanelPads& pads) {
        switch (event.type) {
            case SDL_QUIT:
                panel_.reset();
                sink.quitRequested();
                return;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    redraw();
                }
                return;
            case SDL_KEYDOWN:
                panelKey(event.key);
                return;
            case SDL_TEXTINPUT:
                if (panel_->waitingForKey()) {
                    for (const std::string& key : keyTextsForText(event.text.text)) {
                        panelStep(panel_->keyPressed(keyNameOf(key)));
                        break;
                    }
                }
                return;
            case SDL_MOUSEBUTTONDOWN:
                panelClick(event.button.x, event.button.y, event.button.button);
                return;
            case SDL_MOUSEWHEEL: {
                int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                            : event.wheel.y;
                for (int i = 0; i < std::abs(steps) && panel_; ++i) {
                    panelInput(steps > 0 ? SettingsPanel::Input::Up : SettingsPanel::Input::Down);
                }
                return;
            }
            case SDL_CONTROLLERBUTTONDOWN:
                if (event.cbutton.button == SDL_CONTROLLER_BUTTON_GUIDE) {
                    panelStep(SettingsPanel::Change::Closed);
                    return;
                }
                pads_->handle(event, pads, nowMs());
                return;
            default:
                pads_->handle(event, pads, nowMs());
                return;
        }
    }

    void panelKey(const SDL_KeyboardEvent& key) {
        using Input = SettingsPanel::Input;
        SDL_Scancode code = key.keysym.scancode;
        WindowCommand command = windowCommandFor(code, key.keysym.mod);
        if (command == WindowCommand::Settings) {
            if (key.repeat == 0) panelStep(SettingsPanel::Change::Closed);
            return;
        }
        if (command == WindowCommand::Screenshot && key.repeat == 0) saveScreenshot();
        if (command != WindowCommand::None) return;
        if (code == SDL_SCANCODE_ESCAPE) {
            panelInput(Input::Close);
        } else if (panel_->waitingForKey()) {
            // Keys without a character are named here; the others come as
            // text.
            std::string text = keyTextForKeyDown(code, key.keysym.mod);
            if (!text.empty() && key.repeat == 0) panelStep(panel_->keyPressed(keyNameOf(text)));
            return;
        } else if (code == SDL_SCANCODE_UP || code == SDL_SCANCODE_KP_8) {
            panelInput(Input::Up);
        } else if (code == SDL_SCANCODE_DOWN || code == SDL_SCANCODE_KP_2) {
            panelInput(Input::Down);
        } else if (code == SDL_SCANCODE_LEFT || code == SDL_SCANCODE_KP_4) {
            panelInput(Input::Less);
        } else if (code == SDL_SCANCODE_RIGHT || code == SDL_SCANCODE_KP_6) {
            panelInput(Input::More);
        } else if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER ||
                    code == SDL_SCANCODE_SPACE) &&
                   key.repeat == 0) {
            panelInput(Input::Choose);
        }
        // The text of a key that moved or chose is not a key to wait for.
        SDL_FlushEvent(SDL_TEXTINPUT);
    }

    void panelPad(PadButton button) {
        using Input = SettingsPanel::Input;
        if (!panel_) return;
        if (panel_->waitingForButton()) {
            panelStep(panel_->buttonPressed(button));
            return;
        }
        switch (button) {
            case PadButton::Up:
                panelInput(Input::Up);
                return;
            case PadButton::Down:
                panelInput(Input::Down);
                return;
            case PadButton::Left:
                panelInput(Input::Less);
                return;
            case PadButton::Right:
                panelInput(Input::More);
                return;
            case PadButton::A:
                panelInput(Input::Choose);
                return;
            default:
                panelInput(Input::Close);
                return;
        }
    }

    void panelClick(int windowX, int windowY, Uint8 button) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        if (width <= 0 || height <= 0) return;
        int x = windowX * scalerWidth_ / width;
        int y = windowY * scalerHeight_ / height;
        if (button == SDL_BUTTON_MIDDLE || (panelCap_ && panelCap_->contains(x, y))) {
            panelStep(SettingsPanel::Change::Closed);
            return;
        }
        if (button != SDL_BUTTON_LEFT) return;
        PanelLayout layout = panelLayout(scaler_.rect(), panel_->rows().size(), panel_->row());
        if (std::optional<PanelPoint> at = panelRowAt(layout, x, y)) {
            panelStep(panel_->pointAt(at->row, at->rightHalf));
        }
    }

    bool atPanelCap(int windowX, int windowY) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        if (width <= 0 || height <= 0 || !panelCap_) return false;
        return panelCap_->contains(windowX * scalerWidth_ / width,
                                   windowY * scalerHeight_ / height);
    }

    void panelInput(SettingsPanel::Input input) { panelStep(panel_->press(input)); }

    // Applies what the panel changed, keeps it, and says and shows the row.
    void panelStep(SettingsPanel::Change change) {
        using Change = SettingsPanel::Change;
        if (!panel_) return;
        if (change == Change::Closed) {
            panel_.reset();
            tell("Settings closed");
            return;
        }
        settings_ = panel_->run();
        keptSettings_ = panel_->kept();
        switch (change) {
            case Change::Volume:
                speaker_->setVolume(settings_.volume, settings_.muted);
                break;
            case Change::Picture:
                if (settings_.fullScreen != fullScreen_) toggleFullScreen();
                break;
            case Change::Scaling:
                scaling_ = settings_.scaling;
                scalerWidth_ = 0;
                break;
            case Change::Captions:
                captions_ = settings_.captions;
                break;
            case Change::Hints:
                wantHints(settings_.hints);
                break;
            case Change::Voice:
                if (setVoice_) setVoice_(settings_.speechRate, settings_.speechVolume);
                break;
            case Change::Speech:
                // Off, the row that says so is not said either.
                if (setSpeech_) setSpeech_(settings_.speech);
                break;
            case Change::Keys:
            case Change::Pad:
                keyRemap_ = KeyRemap(settings_.keys);
                padRemap_ = PadRemap(settings_.pad);
                break;
            default:
                break;
        }
        if (change != Change::None) keepSettings();
        logFrameEvent("panel", "|" + panel_->spoken() + "|");
        tell(panel_->spoken());
        redraw();
    }

    // The file is written whole at each change, so a run that ends in any
    // way loses none; a file that cannot be written is said once.
    void keepSettings() {
        if (settingsPath_.empty()) return;
        std::string error;
        if (saveSettings(settingsPath_, keptSettings_, error) || settingsNotKeptSaid_) return;
        settingsNotKeptSaid_ = true;
        printMessage("settings not kept: " + printable(settingsPath_) + ": " + error);
        notice("Settings not kept");
    }

    void tell(const std::string& text) const {
        if (say_) say_(text);
    }

    void drawSettingsPanel(OverlayTarget target, std::uint32_t ink, std::uint32_t paper) const {
        if (panelCap_) drawPanelCap(target, *panelCap_, ink, paper);
        if (!panel_) return;
        std::vector<std::string> rows = panel_->rows();
        drawPanel(target, panelLayout(scaler_.rect(), rows.size(), panel_->row()), panel_->title(),
                  rows, panel_->row(), ink, paper);
    }

    SDL_Window* window_ = nullptr;
    std::string screenshotDir_;
    bool captions_ = true;
    // What the title says beyond the game's name also stands over the
    // picture, for as long as the title says it.
    WindowTitle title_{kWindowTitle, [this](const std::string& text) {
                           SDL_SetWindowTitle(window_, text.c_str());
                           const std::string prefix = std::string(kWindowTitle) + " - ";
                           notice_ = text.starts_with(prefix) ? text.substr(prefix.size()) : "";
                           redraw();
                       }};
    std::string notice_;
    WindowScaling scaling_ = WindowScaling::Sharp;
    PictureScaler scaler_;
    int scalerWidth_ = 0;
    int scalerHeight_ = 0;
    std::unique_ptr<X11FullScreen> x11_;
    PromptCapsFor keyCaps_ = nullptr;
    PromptCaps promptCaps_;
    CapLayout capLayout_;
    std::optional<std::string> loggedCaps_;
    std::string loggedShown_ = "none";
    bool pointerUsed_ = false;
    bool fullScreen_ = false;
    bool coversDisplay_ = false;
    SDL_Rect windowed_{};
    Clock::time_point started_ = Clock::now();
    Clock::time_point tonesEnd_{};
    std::array<std::uint8_t, Screen::kWidth * Screen::kHeight> frame_{};
    std::vector<std::uint32_t> framePalette_;
    // Whether the window's surface holds the whole of the last frame, so that
    // the next can change only its changed lines.
    bool pictureDrawn_ = false;
    std::vector<ScreenBox> drawnMarks_;
    std::unique_ptr<Speaker> speaker_ = std::make_unique<Speaker>();
    std::unique_ptr<StopWake> stopWake_ = std::make_unique<StopWake>();
    std::unique_ptr<SdlPads> pads_ = std::make_unique<SdlPads>();
    Settings settings_;
    Settings keptSettings_;
    std::string settingsPath_;
    std::function<void(const std::string&)> say_;
    std::function<void(std::optional<int>, std::optional<int>)> setVoice_;
    std::function<void(bool)> setSpeech_;
    std::function<std::vector<std::string>()> statistics_;
    std::optional<std::vector<std::string>> statisticsRows_;
    std::size_t statisticsRow_ = 0;
    KeyRemap keyRemap_;
    PadRemap padRemap_;
    std::optional<SettingsPanel> panel_;
    std::optional<OverlayBox> panelCap_;
    bool settingsNotKeptSaid_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(const WindowOptions& options, std::string& error) {
    // The window surface path: no OpenGL probing at start-up.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A card game waiting for a key should not keep the display awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    WindowClass windowClass;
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
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(0, &usable);
    int scale = options.scale > 0 ? scaleThatFits(options.scale, usable) : fittingScale(usable);
    SDL_Window* window =
        SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * 320,
                         scale * 240, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 240);
    setWindowIcon(window);
    auto backend = std::make_unique<SdlBackend>(window, options);
    // Without its wake a stop signal would wait for the window's next event,
    // maybe for ever: the run ends here with the reason instead.
    if (!backend->stopWakeError().empty()) {
        error = backend->stopWakeError();
        return nullptr;
    }
    return backend;
}

}  // namespace skel
