#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skel {

class Screen;

// How long before a tone's end a backend that really sounds it lets the game
// go on, so that the next tone is queued while this one still plays and a tune
// has no gaps.
inline constexpr double kToneLeadMs = 25;

// How long a caption or a notice stands before it goes.
inline constexpr int kCaptionMs = 3000;

enum class PointerButton { Left, Right, WheelUp, WheelDown };

// A click, a tap or a wheel step, at a point of the emulated screen (x 0..319,
// y 0..199 in both modes). The game never sees it: the machine turns it into
// the keys a player would type, through the mapping the shell installs.
struct PointerEvent {
    int x = 0;
    int y = 0;
    PointerButton button = PointerButton::Left;
};

// A game controller's buttons by their place on the common layout: A the
// bottom face button, B the right, X the left, Y the top; Back is also called
// Select. The four directions come from the D-pad and the left stick alike.
enum class PadButton { A, B, X, Y, Back, Start, Up, Down, Left, Right };

// The four directions, which a held stick or D-pad repeats.
constexpr bool isDirection(PadButton button) {
    return button == PadButton::Up || button == PadButton::Down || button == PadButton::Left ||
           button == PadButton::Right;
}

// A press of a pad's button, or a repeat of a direction held down. Like a
// pointer event it becomes keys only when the program reads it.
struct PadEvent {
    PadButton button = PadButton::A;
};

// Short questions a player who listens may ask at any time, each one key
// that never reaches the game: the last line again, the top card and the
// suit to match, the computer's last move, the score.
enum class Question { LastLine, TopCard, ComputerMove, Score };

// What a backend hands back to the machine while it waits.
class KeySink {
  public:
    virtual ~KeySink() = default;
    virtual void keyTyped(const std::string& keyText) = 0;
    virtual void pointerPressed(const PointerEvent& event) = 0;
    virtual void padPressed(const PadEvent& /*event*/) {}
    // The window was closed or the process was asked to stop: the run ends
    // at once (this does not return).
    virtual void quitRequested() = 0;
    // The player asked to hear the current screen described again (F2, a
    // Describe button); the lines come back through Backend::narrate.
    virtual void describeRequested() {}
    // The player asked one of the short questions; the answer comes back
    // through Backend::narrate, as a description does.
    virtual void questionAsked(Question /*question*/) {}
    // The player asked for the speech to stop at once (Ctrl); the game never
    // sees it.
    virtual void silenceRequested() {}
    // The current screen's description, for a label that stands for the
    // picture.
    virtual std::vector<std::string> screenDescription() { return {}; }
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
    // Sounds a square-wave tone and returns once it has sounded its whole
    // length, as the machine's speaker did (the headless clock just advances);
    // keys that arrive meanwhile go to the sink. Tones sound in call order.
    virtual void playTone(KeySink& sink, int frequencyHz, double durationMs) = 0;
    // True for the headless machine: no real keys will ever come.
    virtual bool isHeadless() const = 0;
    // A line of the spoken description. A line about the cursor is stale
    // once a newer line about the cursor comes, and may be cut short by it.
    virtual void narrate(const std::string& /*line*/, bool /*aboutCursor*/) {}
    // The player's key has been taken (or a description asked for): what was
    // said before it is stale, and what comes next is the answer to it.
    virtual void keyTaken() {}
    // What a tone sequence means, for a player who cannot hear it; shown for
    // kCaptionMs.
    virtual void caption(const std::string& /*text*/) {}
    // A burst of the key script is about to be taken: a backend whose host
    // must have its turn now and then (the page's one thread) may give it
    // here, so that a script of any length plays in slices.
    virtual void yieldTurn() {}
    // A word from the program itself that the player must not miss (speech
    // cannot be had), shown as a caption is, whether or not captions are.
    virtual void notice(const std::string& /*text*/) {}
    // Called from another thread: a waitInput now in progress (or the next
    // one) returns soon, with no key, so that the game's thread can show what
    // that thread found. A backend whose waits end by themselves needs none.
    virtual void wake() {}
    // The game hands over to the named program, its outputs written. Returns
    // whether this machine can start it; one that cannot (a web page) has the
    // run end normally instead.
    virtual bool handOver(const std::string& /*program*/) { return true; }
};

}  // namespace skel
