#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skel {

class Screen;

// What a backend hands back to the machine while it waits.
class KeySink {
  public:
    virtual ~KeySink() = default;
    virtual void keyTyped(const std::string& keyText) = 0;
    // The window was closed or the process was asked to stop: the run ends
    // at once (this does not return).
    virtual void quitRequested() = 0;
};

// How the emulated machine reaches the real one. Kept small on purpose: the
// machine owns the screen, the keyboard buffer and the key script; a backend
// presents finished frames, delivers keys, tells the time, waits and sounds
// tones.
class Backend {
  public:
    virtual ~Backend() = default;

    // Shows the screen as it stands now.
    virtual void present(const Screen& screen) = 0;
    // Hands every key that has arrived to the sink without waiting.
    virtual void pollInput(KeySink& sink) = 0;
    // Sleeps until at least one key has arrived (handed to the sink) or, with
    // timeoutMs >= 0, until that much time has passed.
    virtual void waitInput(KeySink& sink, double timeoutMs) = 0;
    // Milliseconds since the machine started.
    virtual double nowMs() = 0;
    // Lets time pass (a pause): keys that arrive meanwhile go to the sink.
    virtual void pause(KeySink& sink, double durationMs) = 0;
    // Queues a square-wave tone; never blocks.
    virtual void playTone(int frequencyHz, double durationMs) = 0;
    // True for the headless machine: no real keys will ever come.
    virtual bool isHeadless() const = 0;
};

}  // namespace skel
