#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/backend.h"
#include "pc/key_script.h"
#include "pc/prompt.h"
#include "pc/screen.h"

namespace skel {

// Told of every burst a blocking wait takes from the key script, before the
// burst is delivered (nullopt once when the script is used up), and, by the
// host, once before the program ends or hands over to another program.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    virtual void burstTaken(const std::optional<std::string>& burst) = 0;
    virtual void finishing() = 0;
    // Whether the machine keeps what is said for takeSaidLog.
    virtual bool keepsSaid() const { return true; }
};

// Told of everything the game reads from the machine that a replay must give
// back: the keys its waits take and the times of day it reads. What a wait
// waits for comes too, so that a record can tell a game in progress from one
// at rest.
class InputRecorder {
  public:
    virtual ~InputRecorder() = default;
    virtual void waitBegins(Prompt prompt) = 0;
    virtual void keyTaken(const std::string& key) = 0;
    virtual void timeOfDayRead(int secondOfDay) = 0;
    // The game waits for a key with its frame presented and is about to
    // sleep: what may wait until the frame is out (a write to the disk) is
    // done here, off the way from a key to its frame.
    virtual void asleep() {}
};

// Why a run ends. The machine only says so; the host writes the outputs,
// tells what went wrong, starts the next program and chooses the exit status.
enum class EndReason {
    Quit,          // the player quit or closed the window
    ScriptUsedUp,  // a headless run took the last burst of its key script
    StopSignal,    // the host's stop check saw a stop signal (signalNumber)
    Fault,         // the run cannot go on (a bad data file, a lost output)
    HandOver,      // the game leaves for another program (program)
};

// Lines said one after another as one line, each a sentence of its own: a
// line that ends without a stop gets one.
std::string spokenAsOne(const std::vector<std::string>& lines);

// Thrown by Machine::endRun: the waits that end the run unwind to the entry
// point, which has the host end it and returns the exit status, so that
// whatever the way out must do is done on every way out.
struct RunEnded {
    EndReason reason = EndReason::Quit;
    int signalNumber = 0;
    std::string program{};
    // A fault's file and what is wrong with it, for the host to tell; both
    // empty when the fault has been told already.
    std::string faultFile{};
    std::string fault{};
};

struct ToneRecord {
    int frequencyHz = 0;
    int durationTicks = 0;
};

// The emulated PC: the screen, the keyboard buffer fed by the key script and
// the backend, the tone log, the clock, the random numbers and the output
// files of a run.
class Machine : private KeySink {
  public:
    // Turns a pointer event into the keys a player would type at the screen
    // now shown (none when the point means nothing there). It is asked when
    // the program reads the event's place in the keyboard buffer, so keys
    // that came before it have already moved the cursor it starts from.
    using PointerMapper = std::function<std::vector<std::string>(const PointerEvent&)>;
    // Turns a pad's press into keys, asked when the program reads it, as for
    // the pointer.
    using PadMapper = std::function<std::vector<std::string>(const PadEvent&)>;
    // Turns a key the player typed (a key script's keys are never asked)
    // into the keys the game reads, asked when the program reads it, as for
    // the pointer: where a comfort shows a choice the game has not been told,
    // Enter takes it.
    using KeyMapper = std::function<std::vector<std::string>(const std::string&)>;
    // The lines that describe the screen now shown.
    using Describer = std::function<std::vector<std::string>()>;

    struct Options {
        KeyScript script;
        std::optional<int> startSecondOfDay;  // --time; real time when absent
        std::string dataDir;                  // where data files are looked up
        // Whether the tones played are logged for takeToneLog; a run that
        // never takes them keeps none, so a long session does not grow.
        bool keepToneLog = true;
        // Times of day (seconds) a replay gives back, in the order the game
        // read them; once used up the clock is read again.
        std::vector<int> replayedTimesOfDay;
        // The host's stop check: the number of a stop signal that has come,
        // or 0. Every step looks, so that the run ends between two records
        // of the trace. Without it nothing stops the run from outside.
        int (*stopSignal)() = nullptr;
        // Told where the run ends, before the waits unwind. A host that
        // cannot unwind (the page is built without exceptions) ends the
        // process in it.
        void (*runEnds)(const RunEnded& ended) = nullptr;
    };

    Machine(std::unique_ptr<Backend> backend, Options options);
    ~Machine() override;

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Backend& backend() { return *backend_; }
    void setObserver(RunObserver* observer) { observer_ = observer; }
    RunObserver* observer() const { return observer_; }
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    InputRecorder* recorder() const { return recorder_; }
    void setPointerMapper(PointerMapper mapper) { pointerMapper_ = std::move(mapper); }
    void setPadMapper(PadMapper mapper) { padMapper_ = std::move(mapper); }
    void setKeyMapper(KeyMapper mapper) { keyMapper_ = std::move(mapper); }
    void setDescriber(Describer describer) { describer_ = std::move(describer); }
    const Describer& describer() const { return describer_; }
    // What answers the player's short questions (Question).
    using Answerer = std::function<std::vector<std::string>(Question)>;
    void setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

    std::string pollKey();
    std::string waitKey(Prompt prompt);
    // What the latest blocking wait waited for (None before the first).
    Prompt prompt() const { return prompt_; }
    // How many blocking waits have begun: a wait's number tells one question
    // from the next at the same prompt.
    std::uint64_t waitNumber() const { return waitNumber_; }
    // Whether the game has waited for a key: a run that ends before (a bad
    // data file, say) never started.
    bool started() const { return started_; }
    void pauseMs(double durationMs);
    void playTone(int frequencyHz, int durationTicks);
    // Tones played since the last call, in order.
    std::vector<ToneRecord> takeToneLog();
    // Hands a line of the spoken description to the backend; the lines are
    // also kept for the observer, while there is one.
    void narrate(const std::string& line, bool aboutCursor);
    void caption(const std::string& text);
    // Lines narrated since the last call, in order.
    std::vector<std::string> takeSaidLog();
    double clockMs();
    std::string timeOfDay();
    void seedRandom(std::uint64_t seed);
    double randomUnit();
    // Where the random numbers stand: seedRandom of it goes on from here.
    std::uint64_t randomState() const { return randomState_; }
    const std::string& dataDir() const { return options_.dataDir; }

    // Ends the run for the reason given: tells the host's runEnds, then
    // throws RunEnded.
    [[noreturn]] void endRun(RunEnded ended);

    // Presents the screen if anything changed since it was last shown.
    void presentIfChanged();
    // The lines that describe the screen now shown, for a label that stands
    // for the picture.
    std::vector<std::string> describeScreen() { return screenDescription(); }

  private:
    // A key, or a pointer or pad event still to be turned into keys; a key
    // the player typed is still to be read through the key mapper.
    struct BufferedInput {
        std::string key;
        std::optional<PointerEvent> pointer;
        std::optional<PadEvent> pad;
        bool typed = false;
    };

    // Ends the run if the host's stop check sees a stop signal.
    void endIfStopSignal();
    // Replaces pointer and pad events at the front of the buffer by their
    // keys, until a key stands first or the buffer is empty.
    void expandPointerEvents();
    std::string takeKey();

    void keyTyped(const std::string& keyText) override;
    void pointerPressed(const PointerEvent& event) override;
    void padPressed(const PadEvent& event) override;
    [[noreturn]] void quitRequested() override;
    void describeRequested() override;
    void questionAsked(Question question) override;
    void silenceRequested() override;
    std::vector<std::string> screenDescription() override;

    std::unique_ptr<Backend> backend_;
    Options options_;
    Screen screen_;
    std::deque<BufferedInput> keyBuffer_;
    std::size_t nextBurst_ = 0;
    // How many keys at the front of the buffer came from the key script.
    std::size_t scriptKeysAhead_ = 0;
    bool scriptEndReported_ = false;
    Prompt prompt_ = Prompt::None;
    std::vector<ToneRecord> toneLog_;
    RunObserver* observer_ = nullptr;
    InputRecorder* recorder_ = nullptr;
    std::size_t nextReplayedTime_ = 0;
    PointerMapper pointerMapper_;
    PadMapper padMapper_;
    KeyMapper keyMapper_;
    std::uint64_t waitNumber_ = 0;
    Describer describer_;
    Answerer answerer_;
    std::vector<std::string> saidLog_;
    std::uint64_t presentedGeneration_ = ~std::uint64_t{0};
    std::uint64_t randomState_ = 0;
    int startSecondOfDay_ = 0;
    bool started_ = false;  // the game has waited for a key
};

// The one machine of the run.
Machine& machine();
void installMachine(std::unique_ptr<Machine> m);
bool hasMachine();

}  // namespace skel
