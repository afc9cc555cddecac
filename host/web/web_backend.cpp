#include "host/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/pad_input.h"
#include "host/picture_scaler.h"
#include "host/web/web_keys.h"
#include "pc/prompt.h"
#include "pc/screen.h"

namespace {

// What the page has handed over since the machine last looked.
struct PageInput {
    enum class Kind { Key, Pointer, Describe, Pad, Question };
    Kind kind = Kind::Key;
    std::string keyText;
    skel::PointerEvent pointer;
    skel::PadEvent pad;
    skel::Question question = skel::Question::LastLine;
};

std::deque<PageInput>& pendingInput() {
    static std::deque<PageInput> input;
    return input;
}

}  // namespace

// The page's keyboard and pointer handlers call these while the game sleeps;
// the game finds what they queued when it wakes.
extern "C" {

EMSCRIPTEN_KEEPALIVE int skel_web_key(const char* key, int shortcut) {
    std::string text = skel::webKeyText(key, shortcut != 0);
    if (text.empty()) return 0;
    pendingInput().push_back(PageInput{PageInput::Kind::Key, std::move(text), {}, {}, {}});
    return 1;
}

EMSCRIPTEN_KEEPALIVE void skel_web_pointer(int x, int y, int button) {
    static constexpr skel::PointerButton kButtons[] = {
        skel::PointerButton::Left, skel::PointerButton::Right, skel::PointerButton::WheelUp,
        skel::PointerButton::WheelDown};
    if (button < 0 || button > 3) return;
    if (x < 0 || x >= skel::Screen::kWidth || y < 0 || y >= skel::Screen::kHeight) return;
    pendingInput().push_back(PageInput{
        PageInput::Kind::Pointer, "", skel::PointerEvent{x, y, kButtons[button]}, {}, {}});
}

// The page's gamepads of the standard layout, read every animation frame
// while one is connected: bit i of pressed is button i of the layout pressed
// on any of them, x and y the left stick pushed furthest. Returns how many
// presses that makes.
EMSCRIPTEN_KEEPALIVE int skel_web_pad(int pressed, double x, double y) {
    static skel::PadPresses presses;
    std::vector<skel::PadButton> made =
        presses.update(skel::standardLayoutButtons(static_cast<std::uint32_t>(pressed)) |
                           skel::stickDirections(x, y),
                       emscripten_get_now());
    for (skel::PadButton button : made) {
        pendingInput().push_back(
            PageInput{PageInput::Kind::Pad, "", {}, skel::PadEvent{button}, {}});
    }
    return static_cast<int>(made.size());
}

// F2 or the page's Describe button: the game never sees it.
EMSCRIPTEN_KEEPALIVE void skel_web_describe() {
    pendingInput().push_back(PageInput{PageInput::Kind::Describe, "", {}, {}, {}});
}

// F3, F4, F8, F10: the player's short questions, 0 to 3 in Question's order; the
// game never sees them.
EMSCRIPTEN_KEEPALIVE void skel_web_ask(int question) {
    if (question < 0 || question > static_cast<int>(skel::Question::Score)) return;
    pendingInput().push_back(
        PageInput{PageInput::Kind::Question, "", {}, {}, static_cast<skel::Question>(question)});
}

// The page's room for the picture in device pixels: the picture is scaled to
// the largest 4:3 rectangle in it, as the window scales it, and drawn again.
// Returns the picture's width * 65536 + height, or 0 before the machine is up.
EMSCRIPTEN_KEEPALIVE int skel_web_fit(int deviceWidth, int deviceHeight, int scaling);

// The last presented screen as 320 x 200 R, G, B, A bytes, or 0 without one.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* skel_web_picture();
}

// The page side of the machine. Module.skelPress, Module.skelPoint,
// Module.skelPad and Module.skelDescribe are what the page's handlers call;
// they queue the input and wake the game if it sleeps. The speaker starts with
// the first key or tap, as browsers allow (a pad's press tries as well, which
// some browsers refuse).
// clang-format off
EM_JS(void, skelWebStart, (char* keyBuffer, int keyBufferSize), {
    const web = Module.skelWeb = {wake: null, timer: 0, wakeups: 0, tonesEndMs: 0,
                                  audio: null, volume: null, audioEnd: 0, context: null};
    function wake() {
        const resume = web.wake;
        web.wake = null;
        if (resume) resume();
    }
    function startAudio() {
        if (!web.audio) {
            const AudioContext = window.AudioContext || window.webkitAudioContext;
            if (!AudioContext) return;
            web.audio = new AudioContext();
            web.volume = web.audio.createGain();
            // The loudest the tones get; the settings' volume is a share of it.
            web.loudest = 0.12;
            web.volume.gain.value = web.loudest * (Module.skelToneShare ?? 1);
            web.volume.connect(web.audio.destination);
        }
        if (web.audio.state === "suspended") web.audio.resume();
    }
    Module.skelPress = (key, shortcut) => {
        startAudio();
        stringToUTF8(String(key), keyBuffer, keyBufferSize);
        const used = _skel_web_key(keyBuffer, shortcut ? 1 : 0) !== 0;
        if (used) wake();
        return used;
    };
    Module.skelPoint = (x, y, button) => {
        startAudio();
        _skel_web_pointer(x, y, button);
        wake();
    };
    Module.skelPad = (pressed, x, y) => {
        if (_skel_web_pad(pressed, x, y) === 0) return;
        startAudio();
        wake();
    };
    Module.skelDescribe = () => {
        _skel_web_describe();
        wake();
    };
    Module.skelAsk = (question) => {
        _skel_web_ask(question);
        wake();
    };
    if (Module.onMachineReady) Module.onMachineReady();
});

// The scaled picture goes to the page's canvas, at the size the page asked
// for in device pixels: one canvas write a frame. The 320 x 200 picture
// (Module.skelPicture, saved and compared, never shown) is drawn only when
// it is asked for, from the screen the game presented last.
EM_JS(void, skelWebPresent, (const std::uint8_t* scaled, int width, int height), {
    const web = Module.skelWeb;
    if (!web.picture) {
        web.picture = document.createElement("canvas");
        web.picture.width = 320;
        web.picture.height = 200;
        web.presents = 0;
        web.pictureOf = -1;
        web.drawPicture = (rgba) => {
            const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, 320 * 200 * 4);
            web.picture.getContext("2d").putImageData(new ImageData(bytes, 320, 200), 0, 0);
            web.pictureOf = web.presents;
        };
        Object.defineProperty(Module, "skelPicture", {configurable: true, get() {
            if (web.pictureOf !== web.presents && !web.ended) {
                const rgba = _skel_web_picture();
                if (rgba) web.drawPicture(rgba);
            }
            return web.picture;
        }});
    }
    web.presents++;
    if (width > 0 && height > 0) {
        const canvas = Module.canvas;
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
            web.context = null;
        }
        if (!web.context) web.context = canvas.getContext("2d");
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, scaled, width * height * 4);
        web.context.putImageData(new ImageData(pixels, width, height), 0, 0);
    }
    if (Module.onPresent) Module.onPresent();
});

// The backend's end: the 320 x 200 picture is drawn from the last screen
// once more if it has not been since, and kept as it is from then on.
EM_JS(void, skelWebKeepPicture, (const std::uint8_t* rgba), {
    const web = Module.skelWeb;
    if (!web || !web.picture) return;
    if (web.pictureOf !== web.presents) web.drawPicture(rgba);
    web.ended = true;
});

// Resolves when the page wakes the game or, with timeoutMs >= 0, when that
// much time has passed: no polling, so a game waiting for a key costs nothing.
EM_ASYNC_JS(void, skelWebSleep, (double timeoutMs), {
    const web = Module.skelWeb;
    await new Promise(resolve => {
        web.wake = resolve;
        if (timeoutMs >= 0) web.timer = setTimeout(resolve, timeoutMs);
    });
    clearTimeout(web.timer);
    web.wake = null;
    web.wakeups++;
});

// Lets the page take its turn (draw, take input) and comes back at once: a
// message to itself, not a timer, which the browser would hold back for a
// few milliseconds.
EM_ASYNC_JS(void, skelWebYield, (), {
    await new Promise(resolve => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
    });
});

// Schedules a square wave right after the tones already scheduled and returns
// the milliseconds until all of them have sounded. Without a running speaker
// (no key or tap yet) the tone is silent but takes its time all the same.
EM_JS(double, skelWebTone, (int frequencyHz, double durationMs), {
    const web = Module.skelWeb;
    const now = performance.now();
    web.tonesEndMs = Math.max(now, web.tonesEndMs) + durationMs;
    const audio = web.audio;
    if (audio && audio.state === "running" && frequencyHz > 0) {
        const start = Math.max(audio.currentTime, web.audioEnd);
        web.audioEnd = start + durationMs / 1000;
        const oscillator = audio.createOscillator();
        oscillator.type = "square";
        oscillator.frequency.value = Math.min(frequencyHz, audio.sampleRate / 2);
        oscillator.connect(web.volume);
        oscillator.start(start);
        oscillator.stop(web.audioEnd);
    }
    if (Module.onTone) Module.onTone(frequencyHz, durationMs);
    return web.tonesEndMs - now;
});

// Each burst goes to Module.onBurst, for a page that has one at the start.
EM_JS(int, skelWebWantsBursts, (), {
    return Module.onBurst ? 1 : 0;
});
EM_JS(void, skelWebBurst, (const char* burst), {
    Module.onBurst(burst ? UTF8ToString(burst) : null);
});

// What a trace record holds of each burst, for a page that asks for it with
// Module.onBurstRecord (the tests compare it with the native game's trace).
EM_JS(int, skelWebWantsRecords, (), {
    return Module.onBurstRecord ? 1 : 0;
});
EM_JS(void, skelWebBurstRecord,
      (const char* burst, const char* prompt, double clock, int graphics, const char* said,
       const char* screen), {
    const lines = (text) => { const t = UTF8ToString(text); return t === "" ? [] : t.split("\n"); };
    Module.onBurstRecord({key: burst ? UTF8ToString(burst) : null, prompt: UTF8ToString(prompt),
                          clock: clock, mode: graphics ? "graphics" : "text", said: lines(said),
                          screen: lines(screen)});
});

// The narration, the captions and the picture's label go to the page's
// live region, caption line and canvas.
EM_JS(void, skelWebNarrate, (const char* line, int aboutCursor), {
    if (Module.onNarrate) Module.onNarrate(UTF8ToString(line), aboutCursor !== 0);
});

EM_JS(void, skelWebCaption, (const char* text, int shownMs), {
    if (Module.onCaption) Module.onCaption(UTF8ToString(text), shownMs);
});

EM_JS(void, skelWebNotice, (const char* text, int shownMs), {
    if (Module.onNotice) Module.onNotice(UTF8ToString(text), shownMs);
});

EM_JS(void, skelWebDescription, (const char* text), {
    if (Module.onDescription) Module.onDescription(UTF8ToString(text));
});

EM_JS(void, skelWebPrompt, (const char* name), {
    if (Module.onPrompt) Module.onPrompt(UTF8ToString(name));
});

// The choice being made and the part of the 320 x 200 picture it stands
// over; an empty text when there is none.
EM_JS(void, skelWebShown, (const char* text, int x, int y, int width, int height), {
    if (Module.onShown) Module.onShown(UTF8ToString(text), [x, y, width, height]);
});

EM_JS(void, skelWebHandOver, (const char* program), {
    if (Module.onHandOver) Module.onHandOver(UTF8ToString(program));
});
// clang-format on

namespace skel {
namespace {

class WebBackend;

// The page's backend while there is one: a run on the headless clock has
// none. Kept here so that each burst need not ask the machine's backend
// what it is.
WebBackend* thePage = nullptr;

class WebBackend final : public Backend {
  public:
    explicit WebBackend(PromptCapsFor capsFor) : capsFor_(capsFor) {
        thePage = this;
        skelWebStart(keyBuffer_.data(), static_cast<int>(keyBuffer_.size()));
    }
    ~WebBackend() override {
        if (presented_) skelWebKeepPicture(picture());
        thePage = nullptr;
    }

    void present(const Screen& screen) override {
        std::span<const std::uint32_t> palette = screen.palette();
        pixels_ = screen.pixels();
        colours_.fill(kOpaque);
        for (std::size_t i = 0; i < palette.size() && i < colours_.size(); ++i) {
            colours_[i] = canvasColour(palette[i]);
        }
        presented_ = true;
        drawScaled();
    }

    // The last presented screen, 320 x 200 as the canvas's R, G, B, A bytes.
    const std::uint8_t* picture() {
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            std::uint32_t colour = colours_[pixels_[i]];
            for (std::size_t b = 0; b < 4; ++b) {
                rgba_[i * 4 + b] = static_cast<std::uint8_t>(colour >> (8 * b));
            }
        }
        return rgba_.data();
    }

    bool hasPresented() const { return presented_; }

    // A new room for the picture, or a new scaling: the scaler is worked out
    // for it once.
    int fit(int deviceWidth, int deviceHeight, WindowScaling scaling) {
        // Drawn from the canvas's corner: the page places the canvas.
        PictureRect rect = PictureScaler(scaling, deviceWidth, deviceHeight).rect();
        if (rect.width != scaler_.rect().width || rect.height != scaler_.rect().height ||
            scaling != scaling_) {
            scaling_ = scaling;
            scaler_ = PictureScaler(scaling, rect);
            // The scaler writes every pixel of the rows it draws; only the
            // edge rows, which it may leave as they are, start opaque black.
            // A buffer as large as needed before is kept, not filled anew.
            std::size_t size = static_cast<std::size_t>(rect.width) * rect.height;
            if (size > scaledSize_) {
                scaled_.reset(new std::uint32_t[size]);
                scaledSize_ = size;
            }
            if (size > 0) {
                std::fill_n(scaled_.get(), rect.width, kOpaque);
                std::fill_n(scaled_.get() + size - rect.width, rect.width, kOpaque);
            }
        }
        if (presented_) drawScaled();
        return rect.width * 65536 + rect.height;
    }

    void pollInput(KeySink& sink) override { deliverPending(sink); }

    void waitInput(KeySink& sink, double timeoutMs) override {
        showDescription(sink.screenDescription());
        showPrompt();
        double deadline = nowMs() + timeoutMs;
        while (!deliverPending(sink)) {
            if (timeoutMs < 0) {
                sleepFor(-1);
                continue;
            }
            double left = deadline - nowMs();
            if (left <= 0) return;
            sleepFor(left);
        }
    }

    double nowMs() override { return emscripten_get_now() - startedMs_; }

    // A long key script plays in slices: the page has its turn at least
    // every kSliceMs, a burst's work apart.
    void yieldTurn() override {
        if (nowMs() - lastTurnMs_ < kSliceMs) return;
        sleepFor(0);
    }

    void pause(KeySink& sink, double durationMs) override {
        sleepUntil(sink, nowMs() + durationMs);
    }

    // As in the window, the game goes on a little before the last tone ends,
    // so that the next one is scheduled in time to follow without a gap.
    void playTone(KeySink& sink, int frequencyHz, double durationMs) override {
        double untilQuietMs = skelWebTone(frequencyHz, durationMs);
        sleepUntil(sink, nowMs() + untilQuietMs - kToneLeadMs);
    }

    bool isHeadless() const override { return false; }

    void narrate(const std::string& line, bool aboutCursor) override {
        skelWebNarrate(line.c_str(), aboutCursor ? 1 : 0);
    }

    void caption(const std::string& text) override { skelWebCaption(text.c_str(), kCaptionMs); }
    void notice(const std::string& text) override { skelWebNotice(text.c_str(), kCaptionMs); }

    // The canvas's label, sent only when it changes.
    void showDescription(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            if (!text.empty()) text += ' ';
            text += line;
        }
        if (text == shownDescription_) return;
        shownDescription_ = text;
        skelWebDescription(text.c_str());
    }

    // The page shows the touch keys the prompt needs; sent only when it changes.
    // So is the choice being made, over the picture.
    void showPrompt() {
        Prompt prompt = machine().prompt();
        if (prompt != shownPrompt_) {
            shownPrompt_ = prompt;
            skelWebPrompt(std::string(promptName(prompt)).c_str());
        }
        std::optional<ShownChoice> shown;
        if (capsFor_ != nullptr) shown = capsFor_(prompt).shown;
        if (shown == shownChoice_) return;
        shownChoice_ = shown;
        ShownChoice told = shown.value_or(ShownChoice{});
        skelWebShown(told.text.c_str(), told.area.x, told.area.y, told.area.width,
                     told.area.height);
    }

    bool handOver(const std::string& program) override {
        skelWebHandOver(program.c_str());
        return false;
    }

  private:
    static constexpr std::uint32_t kOpaque = 0xFF000000u;

    // 0xRRGGBB as the canvas's bytes R, G, B, A in a little-endian word.
    static std::uint32_t canvasColour(std::uint32_t rgb) {
        return kOpaque | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    }

    void drawScaled() {
        const PictureRect& rect = scaler_.rect();
        if (rect.width > 0 && rect.height > 0) {
            scaler_.scale(pixels_, colours_, scaled_.get(), rect.width);
        }
        skelWebPresent(reinterpret_cast<const std::uint8_t*>(scaled_.get()), rect.width,
                       rect.height);
    }

    static bool deliverPending(KeySink& sink) {
        bool any = false;
        while (!pendingInput().empty()) {
            PageInput input = std::move(pendingInput().front());
            pendingInput().pop_front();
            switch (input.kind) {
                case PageInput::Kind::Key:
                    sink.keyTyped(input.keyText);
                    any = true;
                    break;
                case PageInput::Kind::Pointer:
                    sink.pointerPressed(input.pointer);
                    any = true;
                    break;
                case PageInput::Kind::Pad:
                    sink.padPressed(input.pad);
                    any = true;
                    break;
                case PageInput::Kind::Describe:
                    sink.describeRequested();
                    break;
                case PageInput::Kind::Question:
                    sink.questionAsked(input.question);
                    break;
            }
        }
        return any;
    }

    void sleepFor(double timeoutMs) {
        skelWebSleep(timeoutMs);
        lastTurnMs_ = nowMs();
    }

    void sleepUntil(KeySink& sink, double deadlineMs) {
        deliverPending(sink);
        for (double left = deadlineMs - nowMs(); left > 0; left = deadlineMs - nowMs()) {
            sleepFor(left);
            deliverPending(sink);
        }
    }

    static constexpr double kSliceMs = 25;
    double startedMs_ = emscripten_get_now();
    double lastTurnMs_ = 0;
    std::array<char, 64> keyBuffer_{};
    std::string shownDescription_;
    Prompt shownPrompt_ = Prompt::None;
    PromptCapsFor capsFor_ = nullptr;
    std::optional<ShownChoice> shownChoice_;
    std::array<std::uint8_t, Screen::kWidth * Screen::kHeight * 4> rgba_{};
    std::array<std::uint8_t, Screen::kWidth * Screen::kHeight> pixels_{};
    std::array<std::uint32_t, 256> colours_{};
    bool presented_ = false;
    PictureScaler scaler_;
    WindowScaling scaling_ = WindowScaling::Sharp;
    std::unique_ptr<std::uint32_t[]> scaled_;
    std::size_t scaledSize_ = 0;
};

class WebRunObserver final : public RunObserver {
  public:
    void burstTaken(const std::optional<std::string>& burst) override {
        if (machine().backend().isHeadless()) yieldNowAndThen();
        machine().presentIfChanged();
        describe();
        if (thePage != nullptr) thePage->showPrompt();
        machine().takeToneLog();
        if (recordsWanted_) record(burst, machine().takeSaidLog());
        if (burstsWanted_) skelWebBurst(burst ? burst->c_str() : nullptr);
    }
    void finishing() override {
        machine().presentIfChanged();
        describe();
    }
    // What is said is kept only for the records a page asks for.
    bool keepsSaid() const override { return recordsWanted_; }

  private:
    // A run on the headless clock never waits, and the page has one thread:
    // it lets the page draw and take input at least every few dozen
    // milliseconds. The clock is a call out to the page, so it is read only
    // every 64 bursts (a burst takes microseconds, 64 of them a millisecond
    // or two at most).
    void yieldNowAndThen() {
        constexpr double kLongestRunMs = 40;
        constexpr int kBurstsBetweenLooks = 64;
        if (++burstsSinceLook_ < kBurstsBetweenLooks) return;
        burstsSinceLook_ = 0;
        if (emscripten_get_now() - lastYieldMs_ < kLongestRunMs) return;
        skelWebYield();
        lastYieldMs_ = emscripten_get_now();
    }

    double lastYieldMs_ = emscripten_get_now();
    int burstsSinceLook_ = 0;
    bool recordsWanted_ = skelWebWantsRecords() != 0;
    bool burstsWanted_ = skelWebWantsBursts() != 0;

    static std::string joinedLines(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            if (!text.empty()) text += '\n';
            text += line;
        }
        return text;
    }

    static void record(const std::optional<std::string>& burst,
                       const std::vector<std::string>& said) {
        Machine& m = machine();
        std::string prompt(promptName(m.prompt()));
        skelWebBurstRecord(burst ? burst->c_str() : nullptr, prompt.c_str(),
                           static_cast<double>(static_cast<long long>(m.clockMs())),
                           m.screen().mode() == ScreenMode::Graphics ? 1 : 0,
                           joinedLines(said).c_str(), joinedLines(m.screen().asText()).c_str());
    }

    // A key script takes its keys without waiting, so the label follows each
    // burst too.
    static void describe() {
        if (thePage != nullptr) thePage->showDescription(machine().describeScreen());
    }
};

}  // namespace

}  // namespace skel

// scaling: 0 sharp, 1 nearest, 2 square (the page's settings); any other
// number is sharp.
int skel_web_fit(int deviceWidth, int deviceHeight, int scaling) {
    if (skel::thePage == nullptr || deviceWidth <= 0 || deviceHeight <= 0) return 0;
    skel::WindowScaling chosen = scaling == 1   ? skel::WindowScaling::Nearest
                                 : scaling == 2 ? skel::WindowScaling::Square
                                                : skel::WindowScaling::Sharp;
    // A picture of at most 4096 x 3072 device pixels (48 MiB): beyond that a
    // view shows it smaller than its room, centred, rather than fail for memory.
    constexpr int kLargest = 4096;
    return skel::thePage->fit(std::min(deviceWidth, kLargest), std::min(deviceHeight, kLargest),
                              chosen);
}

const std::uint8_t* skel_web_picture() {
    if (skel::thePage == nullptr || !skel::thePage->hasPresented()) return nullptr;
    return skel::thePage->picture();
}

namespace skel {

std::unique_ptr<Backend> makeWebBackend(PromptCapsFor capsFor) {
    return std::make_unique<WebBackend>(capsFor);
}

std::unique_ptr<RunObserver> makeWebRunObserver() {
    return std::make_unique<WebRunObserver>();
}

}  // namespace skel
