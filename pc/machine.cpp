#include "pc/machine.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "pc/may_wait.h"
#include "pc/services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// What mayWait() would call: nothing happens in it, it only has to be there.
EM_JS(void, skel_may_wait, (), {});
extern "C" volatile bool skel_may_wait_called = false;
#endif

namespace skel {
namespace {

std::unique_ptr<Machine>& theMachine() {
    static std::unique_ptr<Machine> instance;
    return instance;
}

int realSecondOfDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

Machine& machine() {
    return *theMachine();
}
void installMachine(std::unique_ptr<Machine> m) {
    theMachine() = std::move(m);
}
bool hasMachine() {
    return theMachine() != nullptr;
}

Machine::Machine(std::unique_ptr<Backend> backend, Options options)
    : backend_(std::move(backend)), options_(std::move(options)) {
    // The real clock only when no time was given: the page's time zone
    // costs it milliseconds to look up.
    startSecondOfDay_ = options_.startSecondOfDay ? *options_.startSecondOfDay : realSecondOfDay();
}

Machine::~Machine() = default;

void Machine::keyTyped(const std::string& keyText) {
    keyBuffer_.push_back(BufferedInput{keyText, std::nullopt, std::nullopt, keyMapper_ != nullptr});
}

void Machine::pointerPressed(const PointerEvent& event) {
    if (pointerMapper_) keyBuffer_.push_back(BufferedInput{"", event, std::nullopt});
}

void Machine::padPressed(const PadEvent& event) {
    if (padMapper_) keyBuffer_.push_back(BufferedInput{"", std::nullopt, event});
}

void Machine::expandPointerEvents() {
    while (!keyBuffer_.empty() &&
           (keyBuffer_.front().pointer || keyBuffer_.front().pad || keyBuffer_.front().typed)) {
        BufferedInput input = std::move(keyBuffer_.front());
        keyBuffer_.pop_front();
        std::vector<std::string> keys;
        if (input.pointer && pointerMapper_) keys = pointerMapper_(*input.pointer);
        if (input.pad && padMapper_) keys = padMapper_(*input.pad);
        if (input.typed) keys = keyMapper_ ? keyMapper_(input.key) : std::vector{input.key};
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            keyBuffer_.push_front(BufferedInput{std::move(*key), std::nullopt, std::nullopt});
        }
    }
}

std::string Machine::takeKey() {
    std::string key = std::move(keyBuffer_.front().key);
    keyBuffer_.pop_front();
    return key;
}

void Machine::quitRequested() {
    endRun(RunEnded{.reason = EndReason::Quit});
}

// A repeat is for the player who asked; it is not part of what the game
// said as it ran, so the observer does not see it.
// The lines go in one, so that no gap stands between them.
void Machine::describeRequested() {
    backend_->keyTaken();
    std::string said = spokenAsOne(screenDescription());
    if (!said.empty()) backend_->narrate(said, false);
}

std::string spokenAsOne(const std::vector<std::string>& lines) {
    std::string said;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!said.empty()) said += ' ';
        said += line;
        char last = line.back();
        if (last != '.' && last != '!' && last != '?' && last != ':' && last != ';') said += '.';
    }
    return said;
}

// Answered as a description is: not part of what the game said.
void Machine::questionAsked(Question question) {
    backend_->keyTaken();
    if (!answerer_) return;
    for (const std::string& line : answerer_(question)) backend_->narrate(line, false);
}

// Everything said so far is stale, as before a key, with no answer to come.
void Machine::silenceRequested() {
    backend_->keyTaken();
}

std::vector<std::string> Machine::screenDescription() {
    return describer_ ? describer_() : std::vector<std::string>{};
}

void Machine::narrate(const std::string& line, bool aboutCursor) {
    if (observer_ != nullptr && observer_->keepsSaid()) saidLog_.push_back(line);
    backend_->narrate(line, aboutCursor);
}

void Machine::caption(const std::string& text) {
    backend_->caption(text);
}

std::vector<std::string> Machine::takeSaidLog() {
    std::vector<std::string> log;
    log.swap(saidLog_);
    return log;
}

// A stop signal ends the run at the next step, between two records of the
// trace.
void Machine::endIfStopSignal() {
    if (options_.stopSignal == nullptr) return;
    int signo = options_.stopSignal();
    if (signo != 0) endRun(RunEnded{.reason = EndReason::StopSignal, .signalNumber = signo});
}

std::string Machine::pollKey() {
    backend_->pollInput(*this);
    endIfStopSignal();
    expandPointerEvents();
    if (keyBuffer_.empty()) return "";
    return takeKey();
}

// A burst of the key script arrives only here, when the program blocks for a
// key and the buffer is empty; once the script is used up, a headless run
// ends and a window hands over to the player's own keys.
SKEL_WAITS_THROUGH_POINTERS std::string Machine::waitKey(Prompt prompt) {
    mayWait();
    prompt_ = prompt;
    ++waitNumber_;
    started_ = true;
    if (recorder_ != nullptr) recorder_->waitBegins(prompt);
    for (;;) {
        endIfStopSignal();
        expandPointerEvents();
        if (keyBuffer_.empty() && nextBurst_ < options_.script.size()) {
            backend_->yieldTurn();
            const Burst burst = options_.script[nextBurst_++];
            if (observer_ != nullptr) observer_->burstTaken(burst.text);
            for (const std::string& key : burst.keys) {
                keyBuffer_.push_back(BufferedInput{key, std::nullopt, std::nullopt});
            }
            scriptKeysAhead_ = keyBuffer_.size();
        }
        if (!keyBuffer_.empty()) {
            std::string key = takeKey();
            if (recorder_ != nullptr) recorder_->keyTaken(key);
            // A script's keys come all at once, and what each one makes the
            // game say is meant to be heard in full.
            if (scriptKeysAhead_ > 0) {
                --scriptKeysAhead_;
            } else {
                backend_->keyTaken();
            }
            return key;
        }
        if (!scriptEndReported_) {
            scriptEndReported_ = true;
            if (observer_ != nullptr) observer_->burstTaken(std::nullopt);
            if (backend_->isHeadless()) endRun(RunEnded{.reason = EndReason::ScriptUsedUp});
        }
        presentIfChanged();
        if (recorder_ != nullptr) recorder_->asleep();
        backend_->waitInput(*this, -1);
    }
}

SKEL_WAITS_THROUGH_POINTERS void Machine::pauseMs(double durationMs) {
    mayWait();
    presentIfChanged();
    backend_->pause(*this, durationMs);
    endIfStopSignal();
}

SKEL_WAITS_THROUGH_POINTERS void Machine::playTone(int frequencyHz, int durationTicks) {
    mayWait();
    if (options_.keepToneLog) toneLog_.push_back(ToneRecord{frequencyHz, durationTicks});
    presentIfChanged();
    backend_->playTone(*this, frequencyHz, durationTicks * 1000.0 / kTicksPerSecond);
    endIfStopSignal();
}

std::vector<ToneRecord> Machine::takeToneLog() {
    std::vector<ToneRecord> log;
    log.swap(toneLog_);
    return log;
}

double Machine::clockMs() {
    return backend_->nowMs();
}

std::string Machine::timeOfDay() {
    long seconds = startSecondOfDay_ + static_cast<long>(std::floor(clockMs() / 1000.0));
    seconds %= 86400;
    if (nextReplayedTime_ < options_.replayedTimesOfDay.size()) {
        seconds = options_.replayedTimesOfDay[nextReplayedTime_++];
    }
    if (recorder_ != nullptr) recorder_->timeOfDayRead(static_cast<int>(seconds));
    // A time of the day is written by hand: printf's first call costs the
    // page milliseconds to compile, and the page links it for nothing else.
    // Each field has two digits at least, as %02ld gives them (a time out of
    // the day, which no input gives, keeps its signs).
    auto twoDigits = [](long n) {
        if (n >= 0 && n < 100) {
            return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
        }
        return std::to_string(n);
    };
    return twoDigits(seconds / 3600) + ':' + twoDigits(seconds / 60 % 60) + ':' +
           twoDigits(seconds % 60);
}

// splitmix64: small, fast and the same sequence on every machine.
void Machine::seedRandom(std::uint64_t seed) {
    randomState_ = seed;
}

double Machine::randomUnit() {
    randomState_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = randomState_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void Machine::presentIfChanged() {
    if (screen_.generation() == presentedGeneration_) return;
    presentedGeneration_ = screen_.generation();
    backend_->present(screen_);
}

void Machine::endRun(RunEnded ended) {
    if (options_.runEnds != nullptr) options_.runEnds(ended);
#ifdef __EMSCRIPTEN__
    // The page's runEnds has ended the process: there is no unwinding there.
    std::abort();
#else
    throw ended;
#endif
}

}  // namespace skel
