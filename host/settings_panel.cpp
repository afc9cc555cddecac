/*
 * Keeps a list of rows, one for each setting, game key and pad button it offers, and turns input
 * into changes of the settings. press moves the selection or steps the selected row; choosing a
 * key or button row sets waiting_, and then keyPressed or buttonPressed brings the new key or
 * button. The Change they return tells the caller which kind of setting was touched. Row texts and
 * new values both start from run_, not kept_.
 */
#include "host/settings_panel.h"

#include <algorithm>

namespace skel {
namespace {

constexpr int kRateStep = 10;

std::string onOff(bool on) {
    return on ? "on" : "off";
}

WindowScaling nextScaling(WindowScaling scaling, int step) {
    // Sharp, nearest, square, round again either way.
    switch (scaling) {
        case WindowScaling::Sharp:
            return step < 0 ? WindowScaling::Square : WindowScaling::Nearest;
        case WindowScaling::Nearest:
            return step < 0 ? WindowScaling::Sharp : WindowScaling::Square;
        case WindowScaling::Square:
            break;
    }
    return step < 0 ? WindowScaling::Nearest : WindowScaling::Sharp;
}

std::string voiceWord(std::optional<int> value) {
    return value ? std::to_string(*value) : "as the service has it";
}

// An unset value starts from fallback: one step up takes an unset rate from 0 to 10, while an
// unset speech volume starts at 100, so a step down gives 90 and a step up stays at 100. No row
// makes it unset again.
int stepped(std::optional<int> value, int fallback, int step) {
    return std::clamp(value.value_or(fallback) + step * kRateStep, -100, 100);
}

}  // namespace

// Built once, at the first call. The names must be spelled as keyNameOf gives them, since they are
// looked up in Settings::keys as they stand.
const std::vector<std::string>& SettingsPanel::gameKeys() {
    static const std::vector<std::string> keys = {
        "Left", "Right", "Enter", "Space", "D", "S", "P", "H", "Q", "Y", "N",
        "Esc",  "1",     "2",     "3",     "4", "5", "6", "7", "8", "9"};
    return keys;
}

SettingsPanel::SettingsPanel(Settings run, Settings kept)
    : run_(std::move(run)), kept_(std::move(kept)) {
    // The order is what row_ and pointAt count by: settings at 0 to 8, keys at 9 to 29, buttons at
    // 30 to 39, then hints, defaults and close at 40 to 42.
    for (Kind kind : {Kind::Volume, Kind::Mute, Kind::Picture, Kind::Scaling, Kind::Captions,
                      Kind::CaptionSize, Kind::Speech, Kind::Rate, Kind::SpeechVolume}) {
        rows_.push_back(Row{kind, "", PadButton::A});
    }
    for (const std::string& key : gameKeys()) rows_.push_back(Row{Kind::Key, key, PadButton::A});
    for (PadButton button :
         {PadButton::A, PadButton::B, PadButton::X, PadButton::Y, PadButton::Back, PadButton::Start,
          PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right}) {
        rows_.push_back(Row{Kind::Button, "", button});
    }
    // Hints come after the rows the window has always had.
    rows_.push_back(Row{Kind::Hints, "", PadButton::A});
    rows_.push_back(Row{Kind::Defaults, "", PadButton::A});
    rows_.push_back(Row{Kind::Close, "", PadButton::A});
}

std::string SettingsPanel::title() const {
    return "Settings (F9 or Esc closes)";
}

std::string SettingsPanel::rowText(const Row& row) const {
    const Settings& s = run_;
    switch (row.kind) {
        case Kind::Volume:
            return "Volume: " + std::to_string(s.volume) + " of " +
                   std::to_string(Settings::kLoudest);
        case Kind::Mute:
            return "Mute: " + onOff(s.muted);
        case Kind::Picture:
            return std::string("Picture: ") + (s.fullScreen ? "full screen" : "window");
        case Kind::Scaling:
            return "Scaling: " + std::string(scalingName(s.scaling));
        case Kind::Captions:
            return "Captions: " + onOff(s.captions);
        case Kind::CaptionSize:
            return "Caption size: " + std::to_string(s.captionSize) + " of " +
                   std::to_string(Settings::kCaptionSizes);
        case Kind::Hints:
            return "Hints: " + onOff(s.hints);
        case Kind::Speech:
            return "Speech: " + onOff(s.speech);
        case Kind::Rate:
            return "Speech rate: " + voiceWord(s.speechRate);
        case Kind::SpeechVolume:
            return "Speech volume: " + voiceWord(s.speechVolume);
        case Kind::Key: {
            // The test is by address, so row must be the element of rows_ itself; a copy would
            // never show the prompt.
            if (waiting_ && &row == &rows_[row_]) return "Key " + row.key + ": press the new key";
            auto given = s.keys.find(row.key);
            return "Key " + row.key + ": " + (given == s.keys.end() ? row.key : given->second);
        }
        case Kind::Button: {
            std::string name(padButtonName(row.button));
            if (waiting_ && &row == &rows_[row_]) return "Pad " + name + ": press the new button";
            auto given = s.pad.find(row.button);
            return "Pad " + name + ": " +
                   std::string(given == s.pad.end() ? name : padButtonName(given->second));
        }
        case Kind::Defaults:
            return "Default keys and buttons";
        case Kind::Close:
            return "Close";
    }
    return "";
}

std::vector<std::string> SettingsPanel::rows() const {
    std::vector<std::string> lines;
    for (const Row& row : rows_) lines.push_back(rowText(row));
    return lines;
}

std::string SettingsPanel::spoken() const {
    return rowText(rows_[row_]);
}

// Steps the selected row; an on-off row turns over whatever the sign of step. New values are
// worked out before the lambda runs, which then only assigns them. The result names the kind of
// setting even when the clamp left it the same, as a step up from volume 10 does.
SettingsPanel::Change SettingsPanel::change(int step) {
    const Row& row = rows_[row_];
    switch (row.kind) {
        case Kind::Volume:
            both([v = std::clamp(run_.volume + step, 0, Settings::kLoudest)](Settings& s) {
                s.volume = v;
            });
            return Change::Volume;
        case Kind::Mute:
            both([on = !run_.muted](Settings& s) { s.muted = on; });
            return Change::Volume;
        case Kind::Picture:
            both([on = !run_.fullScreen](Settings& s) { s.fullScreen = on; });
            return Change::Picture;
        case Kind::Scaling:
            both([to = nextScaling(run_.scaling, step)](Settings& s) { s.scaling = to; });
            return Change::Scaling;
        case Kind::Captions:
            both([on = !run_.captions](Settings& s) { s.captions = on; });
            return Change::Captions;
        case Kind::CaptionSize:
            both([size = std::clamp(run_.captionSize + step, 1, Settings::kCaptionSizes)](
                     Settings& s) { s.captionSize = size; });
            return Change::Captions;
        case Kind::Hints:
            both([on = !run_.hints](Settings& s) { s.hints = on; });
            return Change::Hints;
        case Kind::Speech:
            both([on = !run_.speech](Settings& s) { s.speech = on; });
            return Change::Speech;
        case Kind::Rate:
            both([rate = stepped(run_.speechRate, 0, step)](Settings& s) { s.speechRate = rate; });
            return Change::Voice;
        case Kind::SpeechVolume:
            both([volume = stepped(run_.speechVolume, 100, step)](Settings& s) {
                s.speechVolume = volume;
            });
            return Change::Voice;
        default:
            return Change::None;
    }
}

SettingsPanel::Change SettingsPanel::press(Input input) {
    // While a key or button is awaited only Close gets through, and it ends the waiting, not the
    // panel; a second Close closes that.
    if (waiting_) {
        if (input == Input::Close) waiting_ = false;
        return Change::None;
    }
    const Row& row = rows_[row_];
    switch (input) {
        case Input::Up:
            // Zero is tested first, as an index cannot go below it: up from row 0 gives 42, and
            // down from 42 gives 0.
            row_ = row_ == 0 ? rows_.size() - 1 : row_ - 1;
            return Change::None;
        case Input::Down:
            row_ = (row_ + 1) % rows_.size();
            return Change::None;
        case Input::Less:
            return change(-1);
        case Input::More:
            return change(1);
        case Input::Close:
            return Change::Closed;
        case Input::Choose:
            break;
    }
    switch (row.kind) {
        case Kind::Key:
        case Kind::Button:
            waiting_ = true;
            return Change::None;
        case Kind::Defaults:
            // An empty map means each key and button does its own part. The other settings stay as
            // they are.
            both([](Settings& s) {
                s.keys.clear();
                s.pad.clear();
            });
            return Change::Keys;
        case Kind::Close:
            return Change::Closed;
        default:
            return change(1);
    }
}

SettingsPanel::Change SettingsPanel::keyPressed(const std::string& keyName) {
    // A key without a name leaves the waiting on, so the player can press another.
    if (!waitingForKey() || keyName.empty()) return Change::None;
    waiting_ = false;
    const std::string& gameKey = rows_[row_].key;
    both([&](Settings& s) {
        // A host key types one game key: the one that had it goes back to
        // its own.
        std::erase_if(s.keys, [&](const auto& entry) { return entry.second == keyName; });
        // A key set to itself is kept as no entry. If D has K, choosing S and pressing K drops D's
        // entry above and stores S = K here.
        if (keyName == gameKey) {
            s.keys.erase(gameKey);
        } else {
            s.keys[gameKey] = keyName;
        }
    });
    return Change::Keys;
}

SettingsPanel::Change SettingsPanel::buttonPressed(PadButton button) {
    if (!waitingForButton()) return Change::None;
    waiting_ = false;
    PadButton part = rows_[row_].button;
    both([&](Settings& s) {
        // As for keys: with A = B held, choosing X and pressing B drops A's entry before X gets B.
        std::erase_if(s.pad, [&](const auto& entry) { return entry.second == button; });
        if (button == part) {
            s.pad.erase(part);
        } else {
            s.pad[part] = button;
        }
    });
    return Change::Pad;
}

SettingsPanel::Change SettingsPanel::pointAt(std::size_t row, bool rightHalf) {
    // A click while waiting is ignored, as keyPressed and buttonPressed find their row through
    // row_, which must not move until then.
    if (row >= rows_.size() || waiting_) return Change::None;
    row_ = row;
    Kind kind = rows_[row].kind;
    bool stepped = kind == Kind::Volume || kind == Kind::Scaling || kind == Kind::CaptionSize ||
                   kind == Kind::Rate || kind == Kind::SpeechVolume;
    // Rows with a range go down on their left half and up on the right; the others act as if
    // chosen, so a key row starts waiting.
    if (stepped) return change(rightHalf ? 1 : -1);
    return press(Input::Choose);
}

}  // namespace skel
