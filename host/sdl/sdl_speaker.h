#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace skel {

// The PC speaker: square-wave tones queued on an SDL audio device and played
// one after the other while the game goes on. The device is opened at the
// first tone and closed again once everything has sounded, together with
// SDL's audio subsystem, so a game that waits for a key keeps no audio
// thread at all. Without a usable audio device
// it stays silent and says nothing. The device is let go on a thread of its
// own, which ends with it; the next tone waits for that to be done.
class Speaker {
  public:
    static constexpr int kSampleRate = 44100;
    // Below this the PC speaker gives no audible tone; such a tone is a rest.
    static constexpr int kLowestFrequencyHz = 37;

    Speaker() = default;
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;
    ~Speaker();

    // How loud the tones queued from now on sound: from 0 (silence) to
    // kLoudest, each step 3 dB below the one above; muted is silence at any
    // step. Silent tones still take their time.
    static constexpr int kLoudest = 10;
    void setVolume(int step, bool muted);
    // The tones' amplitude as a share of the loudest.
    double level() const { return level_; }

    // Queues a tone after those still sounding; never blocks.
    void play(int frequencyHz, double durationMs);
    // Milliseconds of sound queued and not yet taken by the device; nothing
    // when it is closed.
    std::optional<double> msQueued() const;
    // Milliseconds until releaseIfQuiet can close the device; nothing when it
    // is closed.
    std::optional<double> msUntilQuiet() const;
    // Once everything has sounded, hands the device and SDL's audio to a
    // thread that closes and finishes them; returns at once.
    void releaseIfQuiet();
    // Waits for a release under way to be done.
    void settle();
    // Silences a device still open and lets it go without closing it: the
    // close waits on the audio thread, which a sound server can hold for
    // half a second, too long for a run that is ending. The device goes with
    // the process, and so does a release still under way. Returns whether
    // either was: SDL's audio is then not finished.
    bool abandon();

  private:
    using Clock = std::chrono::steady_clock;

    bool open();

    double level_ = 1.0;
    bool audioStarted_ = false;
    bool unavailable_ = false;
    SDL_AudioDeviceID device_ = 0;
    Clock::time_point soundEnds_{};
    std::thread releaser_;
    std::shared_ptr<std::atomic<bool>> releaseDone_;
};

}  // namespace skel
