#include "comforts/continue_game.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "comforts/prompt_keys.h"
#include "engine/rules.h"
#include "host/game_record.h"
#include "host/output_file.h"
#include "host/stop_signals.h"
#include "pc/key_script.h"
#include "pc/may_wait.h"
#include "pc/message.h"
#include "state/game_state.h"

namespace skel {
namespace {

class FileRecordStore final : public RecordStore {
  public:
    explicit FileRecordStore(std::string folder)
        : folder_(std::move(folder)), path_(folder_ + "/game.record") {}

    std::optional<std::string> read(std::string& why) override { return readSmallFile(path_, why); }

    bool write(std::string_view text, std::string& error) override {
        std::error_code made;
        std::filesystem::create_directories(folder_, made);
        if (made) {
            error = made.message();
            return false;
        }
        return replaceOutput(path_, text, error);
    }

    void remove() override { ::unlink(path_.c_str()); }

    std::string setAside(std::string& error) override { return setRecordAside(path_, error); }

  private:
    std::string folder_;
    std::string path_;
};

// Stands between the machine and the real backend. While a kept game is
// replayed it is a headless machine (a virtual clock, nothing shown, sounded
// or said, no input read); the first time the game waits with the record used
// up it goes live, shows the screen the game stands at and hands everything
// to the real backend from then on, its clock going on from the virtual one.
class ReplayBackend final : public Backend {
  public:
    ReplayBackend(std::unique_ptr<Backend> inner, bool replaying, std::function<void()> wentLive,
                  std::function<void()> leftTheGame)
        : inner_(std::move(inner)),
          replaying_(replaying),
          wentLive_(std::move(wentLive)),
          leftTheGame_(std::move(leftTheGame)) {}

    bool replaying() const { return replaying_; }
    std::unique_ptr<Backend> releaseInner() { return std::move(inner_); }

    void present(const Screen& screen) override {
        if (replaying_) {
            shown_ = &screen;
        } else {
            inner_->present(screen);
        }
    }
    void pollInput(KeySink& sink) override {
        if (!replaying_) inner_->pollInput(sink);
    }
    // The real backend's waits are reached through a pointer (may_wait.h).
    void waitInput(KeySink& sink, double timeoutMs) override {
        mayWait();
        if (replaying_) goLive(sink);
        inner_->waitInput(sink, timeoutMs);
    }
    double nowMs() override {
        if (replaying_) return virtualMs_;
        return virtualMs_ + inner_->nowMs() - innerAtLiveMs_;
    }
    void pause(KeySink& sink, double durationMs) override {
        mayWait();
        if (replaying_) {
            virtualMs_ += durationMs;
        } else {
            inner_->pause(sink, durationMs);
        }
    }
    void playTone(KeySink& sink, int frequencyHz, double durationMs) override {
        mayWait();
        if (replaying_) {
            virtualMs_ += durationMs;
        } else {
            inner_->playTone(sink, frequencyHz, durationMs);
        }
    }
    bool isHeadless() const override { return inner_->isHeadless(); }
    void narrate(const std::string& line, bool aboutCursor) override {
        if (!replaying_) inner_->narrate(line, aboutCursor);
    }
    void caption(const std::string& text) override {
        if (!replaying_) inner_->caption(text);
    }
    void keyTaken() override {
        if (!replaying_) inner_->keyTaken();
    }
    void notice(const std::string& text) override { inner_->notice(text); }
    // A replay never starts another program: a record that leads there is
    // no game in progress. It is set aside at once, as the page's run ends
    // here for good.
    bool handOver(const std::string& program) override {
        if (!replaying_) return inner_->handOver(program);
        if (leftTheGame_) leftTheGame_();
        return false;
    }

  private:
    void goLive(KeySink& sink) {
        replaying_ = false;
        innerAtLiveMs_ = inner_->nowMs();
        if (shown_ != nullptr) inner_->present(*shown_);
        if (wentLive_) wentLive_();
        // A player who listens hears where the game stands, as after F2.
        sink.describeRequested();
    }

    std::unique_ptr<Backend> inner_;
    bool replaying_;
    std::function<void()> wentLive_;
    std::function<void()> leftTheGame_;
    const Screen* shown_ = nullptr;
    double virtualMs_ = 0;
    double innerAtLiveMs_ = 0;
};

// A game is in progress from the key that leaves the menu for it until its
// result shows: the menu, the rules read from it and the result keep nothing.
bool inProgressAt(Prompt prompt) {
    if (!promptKeys(prompt).inGame) return false;
    if (prompt == Prompt::Continue) {
        return gs.playerTotal <= kTotalLimit && gs.computerTotal <= kTotalLimit;
    }
    return true;
}

// Keeps the store's record up to date with what the game has read. While a
// replay runs nothing is written: the store already holds what is replayed.
class Recorder final : public InputRecorder {
  public:
    Recorder(RecordStore& store, std::string version, std::string dataFingerprint,
             std::size_t keptKeys)
        : store_(store), version_(std::move(version)), writtenKeys_(keptKeys), kept_(keptKeys > 0) {
        record_.dataFingerprint = std::move(dataFingerprint);
    }

    void setQuiet(bool quiet) { quiet_ = quiet; }

    void waitBegins(Prompt prompt) override {
        prompt_ = prompt;
        if (quiet_) return;
        if (!inProgressAt(prompt)) {
            if (kept_) store_.remove();
            kept_ = false;
        } else if (!kept_ || writtenKeys_ != record_.keys.size()) {
            save();
        }
    }
    void keyTaken(const std::string& key) override {
        record_.keys.push_back(key);
        if (!quiet_ && inProgressAt(prompt_)) save();
    }
    void timeOfDayRead(int secondOfDay) override { record_.timesOfDay.push_back(secondOfDay); }

  private:
    // A record that cannot be written is said once; the game plays on.
    void save() {
        std::string error;
        if (store_.write(encodeGameRecord(record_, version_), error)) {
            kept_ = true;
            writtenKeys_ = record_.keys.size();
        } else if (!failureTold_) {
            failureTold_ = true;
            printMessage("cannot keep the game for the next start: " + printable(error));
        }
    }

    RecordStore& store_;
    std::string version_;
    GameRecord record_;
    Prompt prompt_ = Prompt::None;
    std::size_t writtenKeys_;
    bool kept_;
    bool quiet_ = false;
    bool failureTold_ = false;
};

std::string dataFingerprint(const std::string& dataDir) {
    std::string why;
    std::optional<std::string> bytes =
        readSmallFile(dataDir.empty() ? "pirnel.DAT" : dataDir + "/pirnel.DAT", why);
    return bytes ? fingerprintOf(*bytes) : "";
}

void tellSetAside(RecordStore& store, const std::string& reason) {
    std::string error;
    std::string aside = store.setAside(error);
    std::string told = "the game left in progress cannot be continued (" + reason + "); ";
    if (aside.empty()) {
        store.remove();
        told += "it could not be set aside (" + printable(error) + ") and was dropped";
    } else {
        told += "it was set aside as " + printable(aside);
    }
    printMessage(told + "; a new game starts");
}

// The record kept from an earlier run if it can be continued; one that
// cannot is set aside.
std::optional<GameRecord> keptRecord(const KeepOptions& keep, const std::string& fingerprint) {
    std::string why;
    std::optional<std::string> text = keep.store->read(why);
    if (!text) {
        if (!why.empty()) tellSetAside(*keep.store, why);
        return std::nullopt;
    }
    std::optional<GameRecord> record = decodeGameRecord(*text, keep.version, why);
    if (record && record->dataFingerprint != fingerprint) {
        record.reset();
        why = "made with another data file";
    }
    if (record && record->keys.empty()) {
        record.reset();
        why = "no key was taken";
    }
    if (!record) tellSetAside(*keep.store, why);
    return record;
}

}  // namespace

std::unique_ptr<RecordStore> makeFileRecordStore(const std::string& folder) {
    return std::make_unique<FileRecordStore>(folder);
}

// The game is played through the pointer it is given, and its waits sleep.
SKEL_WAITS_THROUGH_POINTERS int runKeptGame(std::unique_ptr<Backend> backend,
                                            const Machine::Options& options,
                                            const KeepOptions& keep, int (*play)()) {
    mayWait();
    const std::string fingerprint = dataFingerprint(options.dataDir);
    if (keep.startAfresh) keep.store->remove();
    std::optional<GameRecord> record;
    if (!keep.startAfresh) record = keptRecord(keep, fingerprint);
    for (;;) {
        Machine::Options runOptions = options;
        std::size_t keptKeys = 0;
        if (record) {
            keptKeys = record->keys.size();
            for (const std::string& key : record->keys) {
                runOptions.script.push_back(Burst{keyNameFromText(key), {key}});
            }
            runOptions.replayedTimesOfDay = record->timesOfDay;
        }
        Recorder recorder(*keep.store, keep.version, fingerprint, keptKeys);
        recorder.setQuiet(record.has_value());
        bool setAside = false;
        auto leftTheGame = [&] {
            if (setAside) return;
            setAside = true;
            tellSetAside(*keep.store, "it does not replay to a wait");
            if (keep.afterReplayLeft) keep.afterReplayLeft();
        };
        auto wentLive = [&recorder] {
            recorder.setQuiet(false);
            recorder.waitBegins(machine().prompt());
        };
        auto replay = std::make_unique<ReplayBackend>(std::move(backend), record.has_value(),
                                                      wentLive, leftTheGame);
        ReplayBackend& replayRef = *replay;
        installMachine(std::make_unique<Machine>(std::move(replay), std::move(runOptions)));
        machine().setObserver(keep.observer);
        machine().setRecorder(&recorder);
        int status = play();
        machine().setRecorder(nullptr);
        // A run that ended while the record was still replaying, and not
        // because it was asked to stop, did not reach a wait: the record is
        // no game this program can continue.
        if (!replayRef.replaying() || stopSignalNumber() != 0) return status;
        leftTheGame();
        backend = replayRef.releaseInner();
        installMachine(nullptr);
        resetGameState();
        record.reset();
    }
}

}  // namespace skel
