// A game played in the window with a game controller: SDL's virtual
// controller, plugged in while the game waits, pulled out and plugged in
// again, pressed through SDL's own events into the window's pad path. The
// screen it leaves is the screen of a headless run of the keys the presses
// stand for.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "host/sdl/sdl_backend.h"
#include "pc/machine.h"
#include "state/game_state.h"
#include "tests/support/headless_machine.h"

namespace skel {
namespace {

using Clock = std::chrono::steady_clock;

struct PadStep {
    enum class Kind { Press, Hold, Replug };
    Kind kind = Kind::Press;
    SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
    int holdMs = 0;
};

PadStep press(SDL_GameControllerButton button) {
    return {PadStep::Kind::Press, button, 0};
}

// Passes everything to the window; the window's pad presses are counted on
// their way to the machine.
class CountingSink final : public KeySink {
  public:
    explicit CountingSink(KeySink& sink) : sink_(sink) {}
    void keyTyped(const std::string& keyText) override { sink_.keyTyped(keyText); }
    void pointerPressed(const PointerEvent& event) override { sink_.pointerPressed(event); }
    void padPressed(const PadEvent& event) override {
        ++padPresses;
        sink_.padPressed(event);
    }
    void quitRequested() override { sink_.quitRequested(); }
    int padPresses = 0;

  private:
    KeySink& sink_;
};

// The window, with a hand on the virtual controller: at each wait of the game
// for a key it lets the last button go and presses the next one, then lets
// the window wait for what SDL makes of it. With the steps done it closes the
// window.
class PadPlayer final : public Backend {
  public:
    PadPlayer(std::unique_ptr<Backend> window, std::vector<PadStep> steps)
        : window_(std::move(window)), steps_(std::move(steps)) {}
    ~PadPlayer() override { unplug(); }

    void present(const Screen& screen) override { window_->present(screen); }
    void pollInput(KeySink& sink) override { window_->pollInput(sink); }
    double nowMs() override { return window_->nowMs(); }
    void pause(KeySink& sink, double durationMs) override { window_->pause(sink, durationMs); }
    void playTone(KeySink& sink, int frequencyHz, double durationMs) override {
        window_->playTone(sink, frequencyHz, durationMs);
    }
    bool isHeadless() const override { return false; }

    void waitInput(KeySink& sink, double timeoutMs) override {
        CountingSink counting(sink);
        if (holdUntil_) {
            if (Clock::now() < *holdUntil_) {
                window_->waitInput(counting, 500);
                holdPresses_ += counting.padPresses;
                return;
            }
            holdUntil_.reset();
        }
        letGo(sink);
        if (joystick_ == nullptr) plug(sink);
        while (next_ < steps_.size() && steps_[next_].kind == PadStep::Kind::Replug) {
            ++next_;
            unplug();
            window_->pollInput(sink);
            plug(sink);
        }
        if (next_ == steps_.size()) sink.quitRequested();
        const PadStep& step = steps_[next_++];
        held_ = step.button;
        SDL_JoystickSetVirtualButton(joystick_, step.button, 1);
        if (step.kind == PadStep::Kind::Hold) {
            holdUntil_ = Clock::now() + std::chrono::milliseconds(step.holdMs);
            holdPresses_ = 0;
        }
        window_->waitInput(counting, timeoutMs < 0 ? 5000 : timeoutMs);
        if (holdUntil_) holdPresses_ += counting.padPresses;
        if (counting.padPresses == 0) ADD_FAILURE() << "step " << next_ << " made no press";
    }

    int holdPresses() const { return holdPresses_; }

  private:
    // SDL tells the window of the new controller; the window opens it before
    // the first button goes down, as it would a pad plugged in by hand.
    void plug(KeySink& sink) {
        int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        index_ = index;
        window_->pollInput(sink);
    }

    void unplug() {
        if (joystick_ == nullptr) return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
        joystick_ = nullptr;
    }

    void letGo(KeySink& sink) {
        if (held_ == SDL_CONTROLLER_BUTTON_INVALID) return;
        SDL_JoystickSetVirtualButton(joystick_, held_, 0);
        held_ = SDL_CONTROLLER_BUTTON_INVALID;
        window_->pollInput(sink);
    }

    std::unique_ptr<Backend> window_;
    std::vector<PadStep> steps_;
    std::size_t next_ = 0;
    SDL_Joystick* joystick_ = nullptr;
    int index_ = -1;
    SDL_GameControllerButton held_ = SDL_CONTROLLER_BUTTON_INVALID;
    std::optional<Clock::time_point> holdUntil_;
    int holdPresses_ = 0;
};

struct Played {
    std::vector<std::string> text;
    std::vector<std::uint8_t> pixels;
};

Played screenOfTheRun() {
    const Screen& screen = machine().screen();
    return {screen.asText(), {screen.pixels().begin(), screen.pixels().end()}};
}

TEST(SdlPad, AGameByControllerEndsOnTheScreenOfItsKeys) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A window of the offscreen driver never has the focus, without which
    // SDL holds a controller's events back.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    using S = PadStep;
    std::vector<PadStep> steps = {
        press(SDL_CONTROLLER_BUTTON_A),
        press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
        press(SDL_CONTROLLER_BUTTON_A),
        press(SDL_CONTROLLER_BUTTON_X),
        S{S::Kind::Hold, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 800},
        press(SDL_CONTROLLER_BUTTON_B),
        press(SDL_CONTROLLER_BUTTON_A),
        press(SDL_CONTROLLER_BUTTON_Y),
        press(SDL_CONTROLLER_BUTTON_BACK),
        press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
        S{S::Kind::Replug},
        press(SDL_CONTROLLER_BUTTON_A),
        press(SDL_CONTROLLER_BUTTON_START),
        press(SDL_CONTROLLER_BUTTON_B),
    };
    WindowOptions windowed;
    windowed.fullScreen = false;
    std::string error;
    std::unique_ptr<Backend> window = makeSdlBackend(windowed, error);
    ASSERT_NE(window, nullptr) << error;
    auto player = std::make_unique<PadPlayer>(std::move(window), steps);
    PadPlayer* hand = player.get();
    testing::TestMachine().installOn(std::move(player));
    resetGameState();
    EXPECT_EQ(runGame(), 0);
    Played inWindow = screenOfTheRun();
    int held = hand->holdPresses();
    installMachine(nullptr);

    // Held for 800 ms, the direction repeats after 500 ms at about 30 a
    // second: some repeats, however busy the machine.
    EXPECT_GE(held, 3) << "presses while Right was held";
    EXPECT_LE(held, 14) << "presses while Right was held";
    std::string rights;
    for (int i = 0; i < held; ++i) rights += " Right";
    std::string keys = "2 Right Enter D" + rights + " H Space S P 5 Q N";
    testing::freshMachine(testing::scriptOf(keys));
    EXPECT_EQ(runGame(), 0);
    Played headless = screenOfTheRun();
    EXPECT_EQ(inWindow.text, headless.text) << keys;
    EXPECT_TRUE(inWindow.pixels == headless.pixels) << keys;
    EXPECT_EQ(gs.delaySetting, 5 * 500) << "the delay the pad set";
    installMachine(nullptr);
}

}  // namespace
}  // namespace skel
