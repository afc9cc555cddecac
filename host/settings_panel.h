#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/settings.h"
#include "pc/backend.h"

namespace skel {

// The settings panel of the window (F9): a list of rows, one a setting, a
// game key or a pad button, moved over with Up and Down (or the pad's
// directions), changed with Left and Right, chosen with Enter. It knows
// nothing of the window: the window draws its lines, speaks the row it
// stands on, and applies what changed. The game never sees any of it.
class SettingsPanel {
  public:
    enum class Input { Up, Down, Less, More, Choose, Close };

    // What a step changed, for the window to apply and keep.
    enum class Change {
        None,
        Volume,
        Picture,  // full screen or window
        Scaling,
        Captions,
        Hints,
        Speech,
        Voice,  // the speech's rate or volume
        Keys,
        Pad,
        Closed,
    };

    // Opens on the settings of the run and those kept in the file: a row
    // changed is changed in both, so that what the command line chose for
    // this run is not written back unless the player changes it here.
    SettingsPanel(Settings run, Settings kept);

    Change press(Input input);
    // While a key or button row waits for the new one: the key name of the
    // host key pressed, or the pad button, becomes it. Esc (or the pad's
    // Back) leaves the row as it was.
    bool waitingForKey() const { return waiting_ && !padRow(row_); }
    bool waitingForButton() const { return waiting_ && padRow(row_); }
    Change keyPressed(const std::string& keyName);
    Change buttonPressed(PadButton button);
    // A row chosen by the pointer: stands on it, and a click on its left or
    // right half lowers or raises it, or chooses it.
    Change pointAt(std::size_t row, bool rightHalf);

    // The panel's lines, the row it stands on among them.
    std::string title() const;
    std::vector<std::string> rows() const;
    std::size_t row() const { return row_; }
    // What the row it stands on says, for the speech.
    std::string spoken() const;

    const Settings& run() const { return run_; }
    const Settings& kept() const { return kept_; }

    // The game keys a player may give other keys, by key name.
    static const std::vector<std::string>& gameKeys();

  private:
    enum class Kind {
        Volume,
        Mute,
        Picture,
        Scaling,
        Captions,
        CaptionSize,
        Hints,
        Speech,
        Rate,
        SpeechVolume,
        Key,
        Button,
        Defaults,
        Close
    };
    struct Row {
        Kind kind;
        std::string key;                  // for Key
        PadButton button = PadButton::A;  // for Button
    };

    bool padRow(std::size_t row) const { return rows_[row].kind == Kind::Button; }
    std::string rowText(const Row& row) const;
    Change change(int step);
    template <typename Edit>
    void both(Edit edit) {
        edit(run_);
        edit(kept_);
    }

    Settings run_;
    Settings kept_;
    std::vector<Row> rows_;
    std::size_t row_ = 0;
    bool waiting_ = false;
};

}  // namespace skel
