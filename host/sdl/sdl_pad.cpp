/*
 * Reads game controllers through SDL and passes their presses to a KeySink. Looks at the pads are
 * timed here: look() makes SDL queue its controller events, handle() turns those into each pad's
 * held buttons and stick position, and deliver() gives the union of them to presses_, which
 * decides what counts as a press. The event loop can sleep for msUntilDue(), then has to call
 * lookIfDue() and deliverRepeat(), as neither runs by itself.
 */
#include "host/sdl/sdl_pad.h"

#include <algorithm>
#include <cmath>

namespace skel {
namespace {

struct ButtonPlace {
    SDL_GameControllerButton sdl;
    PadButton pad;
};

constexpr ButtonPlace kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
};

// Buttons missing from the table, such as the shoulder buttons, give nothing, and handle() then
// ignores them.
std::optional<PadButton> padButtonOf(Uint8 button) {
    for (const ButtonPlace& place : kButtons) {
        if (place.sdl == button) return place.pad;
    }
    return std::nullopt;
}

constexpr double kLaterLooksMs[] = {250, 1000, 3000};

}  // namespace

// SDL reports the pads already plugged in as added devices, so they are
// opened like those plugged in later.
SdlPads::SdlPads() {
    // With this off, pumping events no longer polls the pads, which leaves the polling to look().
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) return;
    devicesChanged_ = SDL_RegisterEvents(1);
    // SDL_RegisterEvents returns -1 when no event numbers are left; there is then no watch, and
    // pads are looked at just while one is open.
    if (devicesChanged_ != static_cast<std::uint32_t>(-1)) {
        deviceWatch_ = std::make_unique<InputDeviceWatch>(devicesChanged_);
    }
}

SdlPads::~SdlPads() {
    // The pads have to be closed while the subsystem is still up, so quitting it comes last, and
    // just if the constructor's start succeeded.
    deviceWatch_.reset();
    for (const auto& [id, pad] : controllers_) SDL_GameControllerClose(pad.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The regular read counts just while a pad is open. With no pad and no later look pending there is
// no time at all, so an idle program need not wake for pads.
std::optional<double> SdlPads::nextLookMs() const {
    std::optional<double> next;
    if (!controllers_.empty()) next = nextReadMs_;
    for (double later : laterLooksMs_) next = std::min(next.value_or(later), later);
    return next;
}

// The next read stays on multiples of kReadMs from the last planned one. If kReadMs were 10 and
// nextReadMs_ 100, a look at 104 would plan 110, and a late one at 137 would plan 137 + 10 - 7 =
// 140, skipping the missed beats.
void SdlPads::look(double nowMs) {
    SDL_GameControllerUpdate();
    std::erase_if(laterLooksMs_, [nowMs](double later) { return later <= nowMs; });
    // On the frame's beat, however late this look came.
    nextReadMs_ = nextReadMs_ + kReadMs > nowMs
                      ? nextReadMs_ + kReadMs
                      : nowMs + kReadMs - std::fmod(nowMs - nextReadMs_, kReadMs);
}

void SdlPads::lookIfDue(double nowMs) {
    std::optional<double> due = nextLookMs();
    if (due && *due <= nowMs) look(nowMs);
}

std::optional<double> SdlPads::msUntilDue(double nowMs) const {
    std::optional<double> due = nextLookMs();
    if (std::optional<double> repeat = presses_.nextRepeatMs()) {
        due = std::min(due.value_or(*repeat), *repeat);
    }
    // Empty means nothing is pending; an overdue time gives 0, not a negative wait.
    if (!due) return std::nullopt;
    return std::max(0.0, *due - nowMs);
}

void SdlPads::added(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts opens of the same device, so a pad reported twice is closed once here to undo the
    // extra open; the first entry keeps its state.
    if (controllers_.count(id) != 0) {
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[id] = Pad{controller};
}

bool SdlPads::handle(const SDL_Event& event, KeySink& sink, double nowMs) {
    if (started_ && event.type == devicesChanged_) {
        // A new notice replaces the looks still pending. One at 5000 looks at once, then at 5250,
        // 6000 and 8000, for devices SDL does not see straight away.
        laterLooksMs_.clear();
        for (double later : kLaterLooksMs) laterLooksMs_.push_back(nowMs + later);
        look(nowMs);
        return false;
    }
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            added(event.cdevice.which);
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto found = controllers_.find(event.cdevice.which); found != controllers_.end()) {
                SDL_GameControllerClose(found->second.controller);
                controllers_.erase(found);
            }
            // Delivered after the erase, so that presses_ learns that the lost pad's buttons are
            // no longer held.
            return deliver(sink, nowMs);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto found = controllers_.find(event.cbutton.which);
            std::optional<PadButton> button = padButtonOf(event.cbutton.button);
            if (found == controllers_.end() || !button) return false;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                found->second.buttons |= padBit(*button);
            } else {
                found->second.buttons &= ~padBit(*button);
            }
            return deliver(sink, nowMs);
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto found = controllers_.find(event.caxis.which);
            if (found == controllers_.end()) return false;
            // The axis runs from -32768 to 32767, so its lowest value would come out just below -1
            // without the limit.
            double value = std::max(-1.0, event.caxis.value / 32767.0);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) found->second.stickX = value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) found->second.stickY = value;
            return deliver(sink, nowMs);
        }
        default:
            return false;
    }
}

bool SdlPads::deliverRepeat(KeySink& sink, double nowMs) {
    std::optional<double> due = presses_.nextRepeatMs();
    if (!due || nowMs < *due) return false;
    return deliver(sink, nowMs);
}

// All pads act as one: if two hold A, letting go on one leaves A held. Stick directions share the
// bits of the directional buttons.
PadButtons SdlPads::heldNow() const {
    PadButtons held = 0;
    for (const auto& [id, pad] : controllers_) {
        held |= pad.buttons | stickDirections(pad.stickX, pad.stickY);
    }
    return held;
}

// True when at least one press went to the sink; a release alone updates presses_ too.
bool SdlPads::deliver(KeySink& sink, double nowMs) {
    std::vector<PadButton> pressed = presses_.update(heldNow(), nowMs);
    for (PadButton button : pressed) sink.padPressed(PadEvent{button});
    return !pressed.empty();
}

}  // namespace skel
