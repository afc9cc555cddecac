#include "host/sdl/sdl_speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

namespace skel {
namespace {

constexpr double kAmplitude = 6000;  // about a fifth of full scale: a square wave is loud
constexpr double kRampMs = 1.0;
// The device and the system mixer still hold some sound after the queue has
// emptied; closing the device earlier would cut the last tone short.
constexpr std::chrono::milliseconds kTail{250};

// Every tone starts and ends at zero through a short ramp, so neither the
// start, the end nor the change from one tone to the next clicks.
std::vector<std::int16_t> toneSamples(int frequencyHz, double durationMs, double share) {
    auto count = static_cast<std::size_t>(std::lround(durationMs * Speaker::kSampleRate / 1000.0));
    std::vector<std::int16_t> samples(count, 0);
    if (frequencyHz < Speaker::kLowestFrequencyHz || count < 3 || share <= 0) return samples;
    double ramp = std::min(kRampMs * Speaker::kSampleRate / 1000.0, (count - 1) / 2.0);
    for (std::size_t i = 0; i < count; ++i) {
        double phase = std::fmod(static_cast<double>(i) * frequencyHz / Speaker::kSampleRate, 1.0);
        double fromEdge = static_cast<double>(std::min(i, count - 1 - i));
        double level = share * kAmplitude * std::min(1.0, fromEdge / ramp);
        samples[i] = static_cast<std::int16_t>(std::lround(phase < 0.5 ? level : -level));
    }
    return samples;
}

// The sound libraries SDL tries in turn print their own complaints when they
// find no sound card or server; a game without sound should say nothing, so
// standard error goes to /dev/null while the device is opened.
class QuietStandardError {
  public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

  private:
    int saved_ = -1;
};

}  // namespace

Speaker::~Speaker() {
    settle();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_AudioQuit();
}

bool Speaker::abandon() {
    bool held = false;
    if (releaser_.joinable()) {
        // A release still under way goes on with the process; SDL's audio
        // is then not finished, so the caller must not quit all of SDL.
        held = !releaseDone_->load();
        if (held) {
            releaser_.detach();
        } else {
            releaser_.join();
        }
    }
    if (device_ == 0) return held;
    SDL_PauseAudioDevice(device_, 1);
    SDL_ClearQueuedAudio(device_);
    device_ = 0;
    audioStarted_ = false;
    return true;
}

bool Speaker::open() {
    if (device_ != 0) return true;
    if (unavailable_) return false;
    // SDL's audio is started again only once the last release has finished
    // it: the two may not overlap.
    settle();
    QuietStandardError quiet;
    if (!audioStarted_) {
        audioStarted_ = SDL_AudioInit(nullptr) == 0;
        if (!audioStarted_) {
            unavailable_ = true;
            return false;
        }
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        unavailable_ = true;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Speaker::setVolume(int step, bool muted) {
    constexpr double kStepDecibels = 3;
    step = std::clamp(step, 0, kLoudest);
    level_ = muted || step == 0 ? 0.0 : std::pow(10.0, (step - kLoudest) * kStepDecibels / 20.0);
}

void Speaker::play(int frequencyHz, double durationMs) {
    if (durationMs <= 0 || !open()) return;
    std::vector<std::int16_t> samples = toneSamples(frequencyHz, durationMs, level_);
    SDL_QueueAudio(device_, samples.data(),
                   static_cast<Uint32>(samples.size() * sizeof samples[0]));
    auto duration = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(durationMs));
    soundEnds_ = std::max(soundEnds_, Clock::now()) + duration;
}

std::optional<double> Speaker::msQueued() const {
    if (device_ == 0) return std::nullopt;
    const auto samples = SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
    return static_cast<double>(samples) * 1000.0 / kSampleRate;
}

std::optional<double> Speaker::msUntilQuiet() const {
    if (device_ == 0) return std::nullopt;
    std::chrono::duration<double, std::milli> left = soundEnds_ + kTail - Clock::now();
    // The device may run a little behind the wall clock; look again shortly.
    if (left.count() <= 0 && SDL_GetQueuedAudioSize(device_) > 0) return 20.0;
    return std::max(0.0, left.count());
}

void Speaker::settle() {
    if (releaser_.joinable()) releaser_.join();
}

void Speaker::releaseIfQuiet() {
    std::optional<double> left = msUntilQuiet();
    if (!left || *left > 0) return;
    settle();
    // Closing waits for the driver to finish with the device (tens of
    // milliseconds with ALSA or a sound server, more on a busy one), and
    // finishing SDL's audio for the threads its driver keeps (ALSA's device
    // watch, awake ten times a second, which would otherwise wake a game
    // waiting for a key). Neither may hold up the keys, so a thread of its
    // own does both and ends. Audio is started with SDL_AudioInit rather
    // than SDL_InitSubSystem so that finishing it on that thread touches no
    // count the window's own SDL_InitSubSystem and SDL_QuitSubSystem keep.
    releaseDone_ = std::make_shared<std::atomic<bool>>(false);
    auto release = [device = device_, done = releaseDone_] {
        SDL_CloseAudioDevice(device);
        SDL_AudioQuit();
        done->store(true);
    };
    try {
        releaser_ = std::thread(release);
    } catch (const std::system_error&) {
        release();  // no thread to be had: here, then
    }
    device_ = 0;
    audioStarted_ = false;
}

}  // namespace skel
