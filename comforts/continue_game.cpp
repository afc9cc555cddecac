#include "comforts/continue_game.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "comforts/menu_state.h"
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
    ~FileRecordStore() override {
        if (lockFd_ >= 0) ::close(lockFd_);
    }
    FileRecordStore(const FileRecordStore&) = delete;
    FileRecordStore& operator=(const FileRecordStore&) = delete;

    Claim claim(std::string& why) override {
        if (lockFd_ >= 0) return Claim::Owned;
        RecordClaim claimed = claimRecordFolder(folder_, lockFd_, why);
        if (claimed == RecordClaim::Failed) why = printable(folder_) + ": " + why;
        if (claimed != RecordClaim::Owned)
            return claimed == RecordClaim::Elsewhere ? Claim::Elsewhere : Claim::Failed;
        // Whoever wrote a temporary held the lock; with it now here, any
        // temporary is a killed write's.
        removeStaleTemporaries(folder_);
        return Claim::Owned;
    }

    std::string where() const override { return path_; }

    std::optional<std::string> read(std::string& why) override { return readSmallFile(path_, why); }

    bool write(std::string_view text, std::string& error) override {
        return replaceOutput(path_, text, error);
    }

    void remove() override { ::unlink(path_.c_str()); }

    std::string setAside(std::string& error) override { return setRecordAside(path_, error); }

  private:
    std::string folder_;
    std::string path_;
    int lockFd_ = -1;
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
    // A replay gives the page its turn as a script does.
    void yieldTurn() override {
        mayWait();
        inner_->yieldTurn();
    }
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
// firstWait is called at the game's first wait, replayed or live: the game
// has then loaded what it needs, and a record can be judged.
//
// The record starts afresh at every wait at the menu: the game holds there
// only the state a MenuState keeps, so that state and the keys from there on
// replay to where the game stands, and the record of a long session is as
// short as that of its latest game. A replayed record that starts so has its
// state put back at the start-up's menu, its first wait.
class Recorder final : public InputRecorder {
  public:
    Recorder(RecordStore& store, std::string version, std::string dataFingerprint,
             std::size_t keptKeys, std::optional<MenuState> replayedMenu,
             std::function<void(const std::string&)> notice)
        : store_(store),
          version_(std::move(version)),
          replayedMenu_(replayedMenu),
          kept_(keptKeys > 0),
          notice_(std::move(notice)) {
        record_.dataFingerprint = std::move(dataFingerprint);
    }

    void setQuiet(bool quiet) { quiet_ = quiet; }
    // The replay has taken the whole kept record: the store holds what the
    // recorder has.
    void replayDone() {
        quiet_ = false;
        unwritten_ = false;
    }
    // firstWait returns whether the game may be kept from then on.
    void onFirstWait(std::function<bool()> firstWait) { firstWait_ = std::move(firstWait); }
    bool reachedAWait() const { return reachedAWait_; }

    void waitBegins(Prompt prompt) override {
        prompt_ = prompt;
        if (!reachedAWait_) {
            reachedAWait_ = true;
            timesAtFirstWait_ = record_.timesOfDay.size();
            if (replayedMenu_ && prompt == Prompt::Menu) restoreMenuState(*replayedMenu_);
            if (firstWait_) off_ = !firstWait_();
        }
        if (prompt == Prompt::Menu) {
            unwritten_ = true;
            record_.keys.clear();
            record_.timesOfDay.resize(timesAtFirstWait_);
            record_.menu = encodeMenuState(menuStateNow());
        }
    }
    void keyTaken(const std::string& key) override {
        record_.keys.push_back(key);
        unwritten_ = true;
    }
    // The disk is brought up to date once the key's frame is out, as the
    // game goes to sleep: what it holds after any crash is still the whole
    // record of the keys up to some wait.
    void asleep() override { keep(); }
    // The run is over: the keys it took since it last slept are kept too.
    void flush() { keep(); }
    void timeOfDayRead(int secondOfDay) override { record_.timesOfDay.push_back(secondOfDay); }

  private:
    void keep() {
        if (quiet_ || off_) return;
        if (!inProgressAt(prompt_)) {
            if (kept_) store_.remove();
            kept_ = false;
        } else if (!kept_ || unwritten_) {
            save();
        }
    }

    // The record's one write. One that fails is said once (the store keeps
    // its last good copy); the game plays on.
    void save() {
        std::string error;
        if (store_.write(encodeGameRecord(record_, version_), error)) {
            kept_ = true;
            unwritten_ = false;
        } else if (!failureTold_) {
            failureTold_ = true;
            printMessage("cannot keep the game for the next start: " + printable(store_.where()) +
                         ": " + printable(error) +
                         (kept_ ? "; it stays as kept after an earlier key" : ""));
            if (notice_) notice_(kNotKeptNotice);
        }
    }

    RecordStore& store_;
    std::string version_;
    std::optional<MenuState> replayedMenu_;
    GameRecord record_;
    std::size_t timesAtFirstWait_ = 0;
    Prompt prompt_ = Prompt::None;
    bool unwritten_ = false;  // taken since the last write
    bool kept_;
    std::function<void(const std::string&)> notice_;
    std::function<bool()> firstWait_;
    bool quiet_ = false;
    bool off_ = false;
    bool failureTold_ = false;
    bool reachedAWait_ = false;
};

// The data file's fingerprint, or "" when it cannot be read (the game will
// then say why and end before any record is judged).
std::string dataFingerprint(const std::string& dataDir) {
    std::string why;
    std::optional<std::string> bytes =
        readSmallFile(dataDir.empty() ? "pirnel.DAT" : dataDir + "/pirnel.DAT", why);
    return bytes ? fingerprintOf(*bytes) : "";
}

// Sets aside a record that cannot be continued and says what became of it.
// Returns whether it was moved: one that could not be stays where it is, and
// this run's game must not be kept over it.
bool tellSetAside(RecordStore& store, const std::string& reason,
                  const std::function<void(const std::string&)>& notice) {
    std::string error;
    std::string aside = store.setAside(error);
    std::string told = "the game left in progress cannot be continued (" + reason + "); ";
    if (aside.empty()) {
        told += "it could not be set aside (" + printable(error) + ") and stays as " +
                printable(store.where()) + "; this game is not kept";
        printMessage(told);
        notice(kNotKeptNotice);
        return false;
    }
    printMessage(told + "it was set aside as " + printable(aside) + "; a new game starts");
    notice(kSetAsideNotice);
    return true;
}

// What the start finds kept: a record to continue, one to set aside (why),
// or nothing.
struct Kept {
    std::optional<GameRecord> record;
    std::string rejected;  // why the record read cannot be continued
};

Kept judgeRecord(const std::string& text, const std::string& version,
                 const std::string& fingerprint) {
    Kept kept;
    std::string why;
    kept.record = decodeGameRecord(text, version, why);
    if (kept.record && kept.record->dataFingerprint != fingerprint) {
        kept.record.reset();
        why = "made with another data file";
    }
    if (kept.record && !kept.record->menu.empty() && !decodeMenuState(kept.record->menu)) {
        kept.record.reset();
        why = "damaged";
    }
    if (kept.record && kept.record->keys.empty()) {
        kept.record.reset();
        why = "no key was taken";
    }
    if (!kept.record) kept.rejected = why;
    return kept;
}

// A run whose game is not kept: a game of its own from the menu.
int playUnkept(std::unique_ptr<Backend> backend, const Machine::Options& options,
               const KeepOptions& keep, int (*play)()) {
    installMachine(std::make_unique<Machine>(std::move(backend), options));
    machine().setObserver(keep.observer);
    return play();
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
    RecordStore& store = *keep.store;
    std::string why;
    switch (store.claim(why)) {
        case RecordStore::Claim::Owned:
            break;
        case RecordStore::Claim::Elsewhere:
            printMessage("the game in progress in " + printable(store.where()) +
                         " is open in another window; this one plays a game of its own, not kept");
            backend->notice(kElsewhereNotice);
            return playUnkept(std::move(backend), options, keep, play);
        case RecordStore::Claim::Failed:
            printMessage("cannot keep the game for the next start: " + printable(why) +
                         "; a game left in progress there stays as it was");
            backend->notice(kNotKeptNotice);
            return playUnkept(std::move(backend), options, keep, play);
    }
    if (keep.leaveKept) {
        backend->notice(kNotKeptNotice);
        return playUnkept(std::move(backend), options, keep, play);
    }
    const std::string fingerprint = dataFingerprint(options.dataDir);
    if (keep.startAfresh) store.remove();
    Kept kept;
    if (!keep.startAfresh) {
        std::optional<std::string> text = store.read(why);
        if (!text && !why.empty()) {
            printMessage("the game left in progress cannot be read (" + printable(why) +
                         "); it stays as " + printable(store.where()) +
                         ", and this game is not kept");
            backend->notice(kUnreadNotice);
            return playUnkept(std::move(backend), options, keep, play);
        }
        // Without the data file nothing can be judged: the game ends on it.
        if (text && fingerprint.empty()) {
            return playUnkept(std::move(backend), options, keep, play);
        }
        if (text) kept = judgeRecord(*text, keep.version, fingerprint);
    }
    for (;;) {
        Machine::Options runOptions = options;
        std::size_t keptKeys = 0;
        std::optional<MenuState> keptMenu;
        const bool replaying = kept.record.has_value();
        if (replaying) {
            keptKeys = kept.record->keys.size();
            if (!kept.record->menu.empty()) keptMenu = decodeMenuState(kept.record->menu);
            for (const std::string& key : kept.record->keys) {
                runOptions.script.push_back(Burst{keyNameFromText(key), {key}});
            }
            runOptions.replayedTimesOfDay = kept.record->timesOfDay;
        }
        ReplayBackend* replayPtr = nullptr;
        auto notice = [&replayPtr](const std::string& text) {
            if (replayPtr != nullptr) replayPtr->notice(text);
        };
        Recorder recorder(store, keep.version, fingerprint, keptKeys, keptMenu, notice);
        recorder.setQuiet(replaying);
        // A record that cannot be continued is judged once the game stands at
        // its first wait: it has loaded its data file by then.
        recorder.onFirstWait([&] {
            if (kept.rejected.empty()) return true;
            std::string reason = std::move(kept.rejected);
            kept.rejected.clear();
            return tellSetAside(store, reason, notice);
        });
        bool setAside = false;
        bool moved = false;
        auto leftTheGame = [&] {
            if (setAside) return;
            setAside = true;
            moved = tellSetAside(store, "it does not replay to a wait", notice);
            if (keep.afterReplayLeft) keep.afterReplayLeft(moved);
        };
        auto wentLive = [&recorder, &notice] {
            notice(kContinuingNotice);
            recorder.replayDone();
            recorder.waitBegins(machine().prompt());
        };
        auto replay =
            std::make_unique<ReplayBackend>(std::move(backend), replaying, wentLive, leftTheGame);
        ReplayBackend& replayRef = *replay;
        replayPtr = &replayRef;
        installMachine(std::make_unique<Machine>(std::move(replay), std::move(runOptions)));
        machine().setObserver(keep.observer);
        machine().setRecorder(&recorder);
        int status = play();
        recorder.flush();
        machine().setRecorder(nullptr);
        // A run that ended while the record was still replaying, and not
        // because it was asked to stop, did not reach a live wait: the record
        // is no game this program can continue, unless the game never got as
        // far as its first wait (its data file failed), when nothing is known.
        if (!replayRef.replaying() || stopSignalNumber() != 0 || !recorder.reachedAWait()) {
            return status;
        }
        leftTheGame();
        backend = replayRef.releaseInner();
        installMachine(nullptr);
        resetGameState();
        kept = Kept{};
        // One that could not be moved stays, and is not written over.
        if (!moved) return playUnkept(std::move(backend), options, keep, play);
    }
}

}  // namespace skel
