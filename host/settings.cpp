/*
 * Turns the settings file's text into a Settings value and back, and finds, loads and saves the
 * file. In parseSettings inih calls readLine for each line and handle for each setting found;
 * handle passes it to takeSetting, and Reading carries the line number, the result and the
 * messages between them. A line that fails leaves its setting as it was and adds a message.
 * settingsText must write only what takeSetting accepts, so a new setting needs a place in both.
 */
#include "host/settings.h"

#include <ini.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

#include "host/output_file.h"
#include "host/regular_file.h"
#include "host/run_options.h"
#include "pc/keys.h"

namespace skel {
namespace {

// Far more than every setting and key takes; a larger file is not ours.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Indexed by the value of PadButton, so the order here must be the enum's; padButtonNamed casts
// the index back.
constexpr std::string_view kPadNames[] = {"A",     "B",  "X",    "Y",    "Back",
                                          "Start", "Up", "Down", "Left", "Right"};

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Case does not matter, so 'Yes' is true. Other words, '1' and an empty value among them, give
// nothing.
std::optional<bool> yesNo(std::string_view text) {
    std::string word = lowered(text);
    if (word == "yes" || word == "on" || word == "true") return true;
    if (word == "no" || word == "off" || word == "false") return false;
    return std::nullopt;
}

// A number from lowest to highest, a minus sign allowed.
std::optional<int> signedNumber(std::string_view text, int lowest, int highest) {
    // The sign is taken off first and put back after. For 0 to 10 the text -5 has magnitude 5,
    // which is within 10, and only the last range test refuses it; for -100 to 100 the text -30
    // gives -30.
    bool negative = !text.empty() && text.front() == '-';
    std::optional<int> magnitude =
        parseWholeNumber(negative ? text.substr(1) : text, 0, std::max(-lowest, highest));
    if (!magnitude) return std::nullopt;
    int number = negative ? -*magnitude : *magnitude;
    if (number < lowest || number > highest) return std::nullopt;
    return number;
}

// The text is read a line at a time, so that the handler knows which line
// it is given: inih calls it before it reads the next.
struct Reading {
    std::string_view text;
    std::size_t at = 0;
    int line = 0;
    Settings settings;
    std::set<std::string> hostKeysTaken;
    std::set<PadButton> padButtonsTaken;
    std::vector<std::string> problems;
    std::set<int> linesReported;

    void problem(const std::string& what) {
        // One message for a line, the first one: a line already reported adds nothing.
        if (!linesReported.insert(line).second) return;
        problems.push_back("line " + std::to_string(line) + ": " + what);
    }
};

// Called by inih the way fgets would be: fills buffer with one line, or returns null at the end. A
// newline at the very end of the text starts no further line.
char* readLine(char* buffer, int size, void* stream) {
    auto& reading = *static_cast<Reading*>(stream);
    if (reading.at >= reading.text.size()) return nullptr;
    std::size_t end = reading.text.find('\n', reading.at);
    if (end == std::string_view::npos) end = reading.text.size();
    std::string_view line = reading.text.substr(reading.at, end - reading.at);
    reading.at = end + 1;
    ++reading.line;
    // Two places are kept for the newline and the NUL: a buffer of 200 takes 198 characters.
    auto room = static_cast<std::size_t>(size - 2);
    if (line.size() > room) {
        reading.problem("longer than " + std::to_string(room) + " characters");
        // An empty line goes to inih in its place, so inih's count of lines stays the same as
        // ours.
        line = {};
    }
    // A NUL would end the line early for inih; such a line is no setting.
    if (line.find('\0') != std::string_view::npos) {
        reading.problem("not text");
        line = {};
    }
    // An empty line may have no storage behind it; memcpy takes no null source.
    if (!line.empty()) std::memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\n';
    buffer[line.size() + 1] = '\0';
    return buffer;
}

// Stores one setting or reports why not. It returns true either way: a false would make inih count
// the line as its first fault and so hide a later line that it really could not read.
bool takeSetting(Reading& reading, std::string_view section, std::string_view name,
                 std::string_view value) {
    Settings& s = reading.settings;
    auto bad = [&](std::string_view expected) {
        reading.problem("bad value '" + printable(value) + "' for " + std::string(name) + " in [" +
                        std::string(section) + "] (" + std::string(expected) + ")");
        return true;
    };
    auto yesNoInto = [&](bool& out) {
        std::optional<bool> on = yesNo(value);
        if (!on) return bad("yes or no");
        out = *on;
        return true;
    };
    // out is an int or an optional, hence auto. It is written only after the check, so a bad value
    // leaves what was there before.
    auto numberInto = [&](auto& out, int lowest, int highest) {
        std::optional<int> number = signedNumber(value, lowest, highest);
        if (!number) {
            return bad("a whole number " + std::to_string(lowest) + " to " +
                       std::to_string(highest));
        }
        out = *number;
        return true;
    };
    if (section == "sound" && name == "volume") return numberInto(s.volume, 0, Settings::kLoudest);
    if (section == "sound" && name == "mute") return yesNoInto(s.muted);
    if (section == "picture" && name == "full_screen") return yesNoInto(s.fullScreen);
    if (section == "picture" && name == "scaling") {
        // Compared with the words settingsText writes; a new scaling must be added to this list to
        // be read.
        for (WindowScaling scaling :
             {WindowScaling::Sharp, WindowScaling::Nearest, WindowScaling::Square}) {
            if (lowered(value) == scalingName(scaling)) {
                s.scaling = scaling;
                return true;
            }
        }
        return bad("sharp, nearest or square");
    }
    if (section == "captions" && name == "show") return yesNoInto(s.captions);
    if (section == "play" && name == "hints") return yesNoInto(s.hints);
    if (section == "captions" && name == "size") {
        return numberInto(s.captionSize, 1, Settings::kCaptionSizes);
    }
    if (section == "speech" && name == "speak") return yesNoInto(s.speech);
    if (section == "speech" && name == "rate") return numberInto(s.speechRate, -100, 100);
    if (section == "speech" && name == "volume") return numberInto(s.speechVolume, -100, 100);
    if (section == "keys") {
        // To the key's text and back, which checks the name and gives it one spelling: 'd = k' is
        // stored as D and K.
        std::string gameKey = keyNameOf(keyTextOf(name));
        if (gameKey.empty()) {
            reading.problem("unknown game key '" + printable(name) + "' in [keys]");
            return true;
        }
        std::string hostKey = keyNameOf(keyTextOf(value));
        if (hostKey.empty()) return bad("a key name such as K, Enter or F5");
        // Taken only once both names are good, so a bad line reserves nothing. After 'D = K' a
        // line 'S = K' is reported and D keeps K.
        if (!reading.hostKeysTaken.insert(hostKey).second) {
            reading.problem(hostKey + " already types another game key");
            return true;
        }
        s.keys[gameKey] = hostKey;
        return true;
    }
    if (section == "pad") {
        std::optional<PadButton> button = padButtonNamed(name);
        if (!button) {
            reading.problem("unknown pad button '" + printable(name) + "' in [pad]");
            return true;
        }
        std::optional<PadButton> by = padButtonNamed(value);
        if (!by) return bad("A, B, X, Y, Back, Start, Up, Down, Left or Right");
        if (!reading.padButtonsTaken.insert(*by).second) {
            reading.problem(std::string(padButtonName(*by)) +
                            " already does another button's part");
            return true;
        }
        s.pad[*button] = *by;
        return true;
    }
    // An unknown section comes here, and an unknown name in a known one. A line before the first
    // section has an empty section, which the message leaves out.
    reading.problem("unknown setting '" + printable(name) + "'" +
                    (section.empty() ? "" : " in [" + printable(section) + "]"));
    return true;
}

int handle(void* user, const char* section, const char* name, const char* value) {
    auto& reading = *static_cast<Reading*>(user);
    return takeSetting(reading, section, name, value) ? 1 : 0;
}

// HOME goes before the password database. A relative path counts as none in both places, and with
// neither the result is empty, which settingsPath passes on.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    return "";
}

}  // namespace

std::string_view scalingName(WindowScaling scaling) {
    switch (scaling) {
        case WindowScaling::Nearest:
            return "nearest";
        case WindowScaling::Square:
            return "square";
        case WindowScaling::Sharp:
            break;
    }
    return "sharp";
}

std::string_view padButtonName(PadButton button) {
    return kPadNames[static_cast<std::size_t>(button)];
}

std::optional<PadButton> padButtonNamed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kPadNames); ++i) {
        if (lowered(kPadNames[i]) == lowered(name)) return static_cast<PadButton>(i);
    }
    return std::nullopt;
}

// A named key is looked for first, then a single printable character, which is its own name as a
// capital: 's' gives S. Longer texts and bytes beyond ASCII have none.
std::string keyNameOf(std::string_view keyText) {
    for (const keys::NamedKey& named : keys::kNamedKeys) {
        if (named.text == keyText) return std::string(named.name);
    }
    if (keyText.size() != 1) return "";
    auto c = static_cast<unsigned char>(keyText.front());
    // Characters inih would read as a comment, a section or a separator
    // have no one-character name.
    if (c <= ' ' || c >= 0x7F || std::strchr(";#[]=:", c) != nullptr) return "";
    return std::string(1, static_cast<char>(std::toupper(c)));
}

// The reverse of keyNameOf, which it asks about a single character so that no text without a name
// comes back: ';' gives an empty string.
std::string keyTextOf(std::string_view keyName) {
    for (const keys::NamedKey& named : keys::kNamedKeys) {
        if (lowered(named.name) == lowered(keyName)) return std::string(named.text);
    }
    if (keyName.size() != 1) return "";
    std::string text(1, static_cast<char>(std::toupper(static_cast<unsigned char>(keyName[0]))));
    return keyNameOf(text).empty() ? "" : text;
}

// Messages are added to problems, which is not cleared. Settings the text does not mention keep
// their defaults, as reading starts from a fresh Settings.
Settings parseSettings(std::string_view text, std::vector<std::string>& problems) {
    Reading reading;
    reading.text = text;
    int firstFault = ini_parse_stream(readLine, &reading, handle, &reading);
    // inih says only the first line it could not read as a setting or a
    // section; the handler has already told the others' reasons.
    if (firstFault > 0) {
        // inih gives its line only after the whole text is read, when line stands at the last one,
        // so it is set back for the message.
        reading.line = firstFault;
        reading.problem("not a setting (name = value) or a [section]");
    }
    std::sort(reading.problems.begin(), reading.problems.end(),
              [](const std::string& a, const std::string& b) {
                  return std::atoi(a.c_str() + 5) < std::atoi(b.c_str() + 5);
              });
    problems.insert(problems.end(), reading.problems.begin(), reading.problems.end());
    return reading.settings;
}

std::string settingsText(const Settings& s) {
    auto yes = [](bool on) { return on ? "yes" : "no"; };
    std::string text =
        "# Skelvandrium's settings, kept by its settings panel (F9). Lines may be\n"
        "# edited by hand; one that is not understood is left out and named at start.\n"
        "\n[sound]\n# 0 (silence) to 10; the game's own S still turns its sound on and off\n";
    text += "volume = " + std::to_string(s.volume) + "\n";
    text += std::string("mute = ") + yes(s.muted) + "\n";
    text += "\n[picture]\n";
    text += std::string("full_screen = ") + yes(s.fullScreen) + "\n";
    text += "# sharp, nearest or square\n";
    text += "scaling = " + std::string(scalingName(s.scaling)) + "\n";
    text += "\n[captions]\n";
    text += std::string("show = ") + yes(s.captions) + "\n";
    text += "# 1 to " + std::to_string(Settings::kCaptionSizes) + "\n";
    text += "size = " + std::to_string(s.captionSize) + "\n";
    text += "\n[play]\n# the cards you can lay marked at your turn\n";
    text += std::string("hints = ") + yes(s.hints) + "\n";
    text += "\n[speech]\n";
    text += std::string("speak = ") + yes(s.speech) + "\n";
    text += "# -100 to 100; left out, the speech service's own setting stands\n";
    // An unset value is written as a comment, so it is unset again when read; writing 0 would make
    // it a choice.
    text += s.speechRate ? "rate = " + std::to_string(*s.speechRate) + "\n" : "# rate = 0\n";
    text +=
        s.speechVolume ? "volume = " + std::to_string(*s.speechVolume) + "\n" : "# volume = 100\n";
    text += "\n[keys]\n# game key = the key that types it instead, e.g. D = K\n";
    for (const auto& [gameKey, hostKey] : s.keys) text += gameKey + " = " + hostKey + "\n";
    text += "\n[pad]\n# button = the button that does its part instead, e.g. A = B\n";
    for (const auto& [button, by] : s.pad) {
        text += std::string(padButtonName(button)) + " = " + std::string(padButtonName(by)) + "\n";
    }
    return text;
}

std::string settingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/skelvandrium/settings.ini";
    }
    std::string home = homeFolder();
    if (home.empty()) return "";
    return home + "/.config/skelvandrium/settings.ini";
}

Settings loadSettings(const std::string& path, std::vector<std::string>& problems) {
    ReadProblem problem = ReadProblem::None;
    std::string why;
    std::optional<std::string> text = readRegularFile(path, kMaxSettingsBytes, problem, why);
    if (!text) {
        // These three get words of their own; otherwise why stays as readRegularFile left it. A
        // missing file gives the defaults without a message.
        if (problem == ReadProblem::Folder) why = "a folder, not a file";
        if (problem == ReadProblem::NotRegular) why = "not a regular file";
        if (problem == ReadProblem::TooLarge) why = "larger than a settings file can be";
        if (problem != ReadProblem::Missing) problems.push_back("cannot read it: " + why);
        return Settings{};
    }
    return parseSettings(*text, problems);
}

// kept is a copy, so the caller's value stays. The test is whether an option was given: without
// --scaling, the value in options.scaling must not replace the kept one. The on-off options work
// one way, so leaving out --window turns nothing on.
Settings settingsForRun(Settings kept, const RunOptions& options) {
    auto given = [&](std::string_view name) {
        return std::find(options.given.begin(), options.given.end(), name) != options.given.end();
    };
    if (given("--window")) kept.fullScreen = false;
    if (given("--scaling")) kept.scaling = options.scaling;
    if (given("--no-captions")) kept.captions = false;
    if (given("--speech")) kept.speech = true;
    if (given("--hints")) kept.hints = true;
    return kept;
}

bool saveSettings(const std::string& path, const Settings& settings, std::string& error) {
    std::error_code made;
    // The error code is what counts: create_directories returns false also when the folder is
    // already there.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    if (made) {
        error = "cannot make its folder: " + made.message();
        return false;
    }
    return replaceOutput(path, settingsText(settings), error);
}

}  // namespace skel
