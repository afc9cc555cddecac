#include "comforts/watch_again.h"

#include <algorithm>
#include <utility>

#include "comforts/menu_state.h"
#include "engine/game_watch.h"
#include "host/output_file.h"
#include "host/run_options.h"
#include "pc/key_script.h"
#include "pc/keys.h"
#include "pc/may_wait.h"

namespace skel {
namespace {

// Stands between the machine and the real backend for a game watched again.
// Until the game's first deal it is a headless machine (a virtual clock,
// nothing shown, sounded or said); from then on it shows the game on the real
// backend and types the game's keys itself, each once its time has come. The
// real backend's input never reaches the machine: it steers the replay.
class WatchBackend final : public Backend, private KeySink {
  public:
    WatchBackend(std::unique_ptr<Backend> inner, WatchPlan plan)
        : inner_(std::move(inner)), plan_(std::move(plan)) {}

    void goLive() {
        if (live_) return;
        live_ = true;
        innerAtLiveMs_ = inner_->nowMs();
        lastKeyAtMs_ = innerAtLiveMs_;
        inner_->notice("Watching the game: Space pauses, Esc leaves");
    }

    // Until the deal the game shows the menu, which the first screen of
    // the table replaces at once: nothing is shown before it.
    void present(const Screen& screen) override {
        if (live_) inner_->present(screen);
    }
    void pollInput(KeySink& sink) override {
        machineSink_ = &sink;
        if (live_) inner_->pollInput(*this);
    }
    // The real backend's waits are reached through a pointer (may_wait.h).
    void waitInput(KeySink& sink, double timeoutMs) override {
        mayWait();
        machineSink_ = &sink;
        if (timeoutMs >= 0) {
            if (live_) {
                inner_->waitInput(*this, timeoutMs);
            } else {
                virtualMs_ += timeoutMs;
            }
            return;
        }
        if (next_ >= plan_.keys.size()) {
            waitToLeave(sink);
            return;
        }
        if (!live_) {
            typeNextKey(sink);
            return;
        }
        for (;;) {
            if (leaveAsked_) sink.quitRequested();
            if (stepAsked_) break;
            // The time left is read once: the clock moves between two
            // reads, and a wait of less than nothing would be a wait for
            // a key.
            double leftMs = paused_ ? -1 : dueMs() - inner_->nowMs();
            if (!paused_ && leftMs <= 0) break;
            inner_->waitInput(*this, leftMs);
            // A backend with no real keys (headless) only moves its clock.
            if (inner_->isHeadless()) break;
        }
        stepAsked_ = false;
        typeNextKey(sink);
    }
    double nowMs() override {
        if (!live_) return virtualMs_;
        return virtualMs_ + inner_->nowMs() - innerAtLiveMs_;
    }
    void pause(KeySink& sink, double durationMs) override {
        mayWait();
        machineSink_ = &sink;
        if (live_) {
            inner_->pause(*this, durationMs);
        } else {
            virtualMs_ += durationMs;
        }
    }
    void playTone(KeySink& sink, int frequencyHz, double durationMs) override {
        mayWait();
        machineSink_ = &sink;
        if (live_) {
            inner_->playTone(*this, frequencyHz, durationMs);
        } else {
            virtualMs_ += durationMs;
        }
    }
    // The machine must wait at the end of the keys rather than end the run.
    bool isHeadless() const override { return false; }
    void narrate(const std::string& line, bool aboutCursor) override {
        if (live_) inner_->narrate(line, aboutCursor);
    }
    void caption(const std::string& text) override {
        if (live_) inner_->caption(text);
    }
    void keyTaken() override {
        if (live_) inner_->keyTaken();
    }
    void notice(const std::string& text) override { inner_->notice(text); }
    // A game watched again never starts another program.
    bool handOver(const std::string& /*program*/) override { return false; }

  private:
    double gapBefore(std::size_t key) const {
        if (plan_.keyMs.empty()) return kSharedKeyGapMs;
        double gap = key == 0 ? 0 : plan_.keyMs[key] - plan_.keyMs[key - 1];
        return std::clamp(gap, 0.0, kLongestKeyGapMs);
    }
    double dueMs() const { return lastKeyAtMs_ + gapBefore(next_) / speed_; }

    void typeNextKey(KeySink& sink) {
        const std::string& key = plan_.keys[next_++];
        if (live_) lastKeyAtMs_ = inner_->nowMs();
        sink.keyTyped(key);
    }

    void waitToLeave(KeySink& sink) {
        if (!live_ || inner_->isHeadless()) sink.quitRequested();
        if (!overTold_) {
            overTold_ = true;
            inner_->notice("The game is over: any key leaves");
        }
        leaveOnAnyKey_ = true;
        while (!leaveAsked_) inner_->waitInput(*this, -1);
        sink.quitRequested();
    }

    // The real backend's keys steer the replay.
    void keyTyped(const std::string& key) override {
        if (leaveOnAnyKey_ || key == keys::kEsc || key == "q" || key == "Q") {
            leaveAsked_ = true;
        } else if (key == " ") {
            paused_ = !paused_;
            // The time paused is not owed to the next key.
            lastKeyAtMs_ = inner_->nowMs();
            inner_->notice(paused_ ? "Paused: Space goes on, Right steps a key" : "Watching");
        } else if (paused_ && (key == keys::kRight || key == ".")) {
            stepAsked_ = true;
        } else if (key == "+" || key == "=") {
            speed_ = std::min(speed_ * 2, kFastestSpeed);
            inner_->notice("Watching " + std::to_string(static_cast<int>(speed_)) +
                           " times as fast");
        } else if (key == "-") {
            speed_ = std::max(speed_ / 2, 1.0);
            inner_->notice(speed_ == 1 ? std::string("Watching at the game's pace")
                                       : "Watching " + std::to_string(static_cast<int>(speed_)) +
                                             " times as fast");
        }
    }
    void pointerPressed(const PointerEvent& /*event*/) override {}
    void quitRequested() override { machineSink_->quitRequested(); }
    void describeRequested() override { machineSink_->describeRequested(); }
    void silenceRequested() override { machineSink_->silenceRequested(); }
    std::vector<std::string> screenDescription() override {
        return machineSink_->screenDescription();
    }

    std::unique_ptr<Backend> inner_;
    WatchPlan plan_;
    KeySink* machineSink_ = nullptr;
    std::size_t next_ = 0;
    bool live_ = false;
    bool paused_ = false;
    bool stepAsked_ = false;
    bool leaveAsked_ = false;
    bool leaveOnAnyKey_ = false;
    bool overTold_ = false;
    double speed_ = 1;
    double virtualMs_ = 0;
    double innerAtLiveMs_ = 0;
    double lastKeyAtMs_ = 0;
};

WatchBackend* watched = nullptr;
int gamesToPass = 0;
// The state the watched game was begun with, put back as it begins: nothing
// between the menu's key and the game's beginning reads it.
std::optional<MenuState> watchedMenu;

// "%2B" and the like; a '+' stays a '+' (keys typed together), as the page
// reads its address.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int high = hex(text[i + 1]);
        int low = hex(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

}  // namespace

WatchPlan planOf(const HistoryEntry& entry) {
    WatchPlan plan{.keys = entry.keys,
                   .keyMs = entry.keyMs,
                   .timesOfDay = entry.timesOfDay,
                   .startSecondOfDay = std::nullopt,
                   .gamesBefore = entry.gamesBefore,
                   .menu = entry.menu};
    if (!entry.timesOfDay.empty()) plan.startSecondOfDay = entry.timesOfDay.front();
    return plan;
}

std::optional<WatchPlan> planOfLink(const std::string& link, std::string& why) {
    std::size_t query = link.find('?');
    if (query == std::string::npos) {
        why = "a shared link's address has ?keys= in it";
        return std::nullopt;
    }
    std::string_view rest(link);
    rest.remove_prefix(query + 1);
    rest = rest.substr(0, rest.find('#'));
    std::optional<std::string> keys;
    std::optional<std::string> time;
    std::optional<std::string> menu;
    while (!rest.empty()) {
        std::string_view part = rest.substr(0, rest.find('&'));
        rest.remove_prefix(std::min(rest.size(), part.size() + 1));
        std::size_t equals = part.find('=');
        std::string_view name = part.substr(0, equals);
        std::optional<std::string> value =
            percentDecoded(equals == std::string_view::npos ? "" : part.substr(equals + 1));
        if (!value) {
            why = "the link has a malformed escape";
            return std::nullopt;
        }
        if (name == "keys") keys = value;
        if (name == "time") time = value;
        if (name == "menu") menu = value;
    }
    if (!keys || keys->empty()) {
        why = "the link has no keys";
        return std::nullopt;
    }
    std::string error;
    std::optional<std::vector<Burst>> bursts = parseKeyScript(*keys, error);
    if (!bursts) {
        why = "the link's keys: " + error;
        return std::nullopt;
    }
    WatchPlan plan;
    for (const Burst& burst : *bursts) {
        plan.keys.insert(plan.keys.end(), burst.keys.begin(), burst.keys.end());
    }
    // A game begun at a later menu than the start-up's: what the game held
    // there.
    if (menu) {
        if (!decodeMenuState(*menu)) {
            why = "the link's menu '" + printable(*menu) + "' is not the game's state at its menu";
            return std::nullopt;
        }
        plan.menu = *menu;
    }
    if (time) {
        plan.startSecondOfDay = parseTimeOfDay(*time);
        if (!plan.startSecondOfDay) {
            why = "the link's time '" + *time + "' is not HH:MM:SS";
            return std::nullopt;
        }
    }
    return plan;
}

std::optional<WatchPlan> planOfReplayArgument(const std::string& argument,
                                              const std::vector<HistoryEntry>& history,
                                              std::string& error) {
    if (argument.find_first_not_of("0123456789") != std::string::npos) {
        std::string why;
        std::optional<WatchPlan> plan = planOfLink(argument, why);
        if (!plan) error = "bad link for --replay: " + why;
        return plan;
    }
    std::optional<int> number =
        parseWholeNumber(argument, 1, static_cast<int>(std::max<std::size_t>(history.size(), 1)));
    if (!number || history.empty()) {
        error = history.empty() ? std::string("no game is kept yet to watch again")
                                : "no kept game " + argument + " (1 to " +
                                      std::to_string(history.size()) + ", see --stats)";
        return std::nullopt;
    }
    return planOf(history[static_cast<std::size_t>(*number - 1)]);
}

SKEL_WAITS_THROUGH_POINTERS int watchAgain(std::unique_ptr<Backend> backend,
                                           Machine::Options options, const WatchPlan& plan,
                                           RunObserver* observer, int (*play)()) {
    mayWait();
    options.script = KeyScript{};
    options.replayedTimesOfDay = plan.timesOfDay;
    if (plan.startSecondOfDay) options.startSecondOfDay = plan.startSecondOfDay;
    auto watch = std::make_unique<WatchBackend>(std::move(backend), plan);
    watched = watch.get();
    gamesToPass = plan.gamesBefore;
    watchedMenu = plan.menu.empty() ? std::nullopt : decodeMenuState(plan.menu);
    installGameWatch(GameWatch{.gameBegins = [] {
        if (gamesToPass-- != 0) return;
        if (watchedMenu) restoreMenuState(*watchedMenu);
        watched->goLive();
    }});
    installMachine(std::make_unique<Machine>(std::move(watch), std::move(options)));
    machine().setObserver(observer);
    int status = play();
    installGameWatch(GameWatch{});
    watched = nullptr;
    watchedMenu.reset();
    return status;
}

}  // namespace skel
