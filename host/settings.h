#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/window_scaling.h"
#include "pc/backend.h"

namespace skel {

// What a player keeps between runs of the window: how loud the tones are, how
// the picture fills the screen, the captions, the speech and their own keys.
// None of it is the game's: the game's sound (S) and delay (P) stay its own
// and start as they always do.
struct Settings {
    static constexpr int kLoudest = 10;
    static constexpr int kCaptionSizes = 3;

    int volume = kLoudest;  // 0 (silence) to kLoudest (the tones as they always were)
    bool muted = false;
    bool fullScreen = true;
    WindowScaling scaling = WindowScaling::Sharp;
    bool captions = true;
    int captionSize = 1;  // 1 (as large as the picture's pixels) to kCaptionSizes
    bool speech = false;
    bool hints = false;  // the cards you can lay marked at your turn
    // Sent to the speech service only once chosen; unset, its own
    // configuration stands. Both -100 to 100, as the service takes them.
    std::optional<int> speechRate;
    std::optional<int> speechVolume;
    // The host key that types a game key, each by its key name ("S",
    // "Enter", "F5"): while a game key has one, only that host key types it.
    std::map<std::string, std::string> keys;
    // The pad button that does a button's part: while a button has one, only
    // that one does it.
    std::map<PadButton, PadButton> pad;

    bool operator==(const Settings&) const = default;
};

// The settings of a file's text, every line that is not understood left out.
// Each such line gives one message in problems ("line 4: unknown setting
// 'colour' in [picture]").
Settings parseSettings(std::string_view text, std::vector<std::string>& problems);

// The settings file's word for a scaling ("sharp", "nearest", "square"), as
// the panel shows it too.
std::string_view scalingName(WindowScaling scaling);

// The file's text for the settings: every setting, the defaults included, so
// that a person editing it sees what there is.
std::string settingsText(const Settings& settings);

// Where the settings are kept: $XDG_CONFIG_HOME/skelvandrium/settings.ini, or
// ~/.config/skelvandrium/settings.ini when that is unset or not absolute; ""
// with no home.
std::string settingsPath();

// The settings of the file at path: the defaults when it is missing. A file
// that cannot be read, or is a folder, gives the defaults with a message in
// problems; so does each bad line, whose neighbours are kept.
Settings loadSettings(const std::string& path, std::vector<std::string>& problems);

// Writes the whole file, its folder made if need be, through a new file
// renamed over the old one, so a run that stops midway never leaves half a
// file. Returns whether it did, with the reason in error if not.
bool saveSettings(const std::string& path, const Settings& settings, std::string& error);

struct RunOptions;

// The settings for a run: the kept ones, but where an option of the command
// line chooses the same thing (--window, --scaling, --no-captions, --speech),
// the option. The kept ones stay as they are, to be written back.
Settings settingsForRun(Settings kept, const RunOptions& options);

// The key name of a PC key text ("Enter", "F5", "S" for s), or "" for a text
// no host key types.
std::string keyNameOf(std::string_view keyText);
// The PC key text of a key name, letters as capitals, or "".
std::string keyTextOf(std::string_view keyName);

std::string_view padButtonName(PadButton button);
std::optional<PadButton> padButtonNamed(std::string_view name);

}  // namespace skel
