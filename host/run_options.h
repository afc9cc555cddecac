#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/window_scaling.h"
#include "pc/key_script.h"

namespace skel {

// How the emulated machine is reached for one run; never how the game plays.
struct RunOptions {
    bool window = false;
    int scale = 0;  // 0: the backend chooses
    WindowScaling scaling = WindowScaling::Sharp;
    bool headless = false;
    KeyScript script;
    bool scripted = false;  // --keys or --keys-file, even an empty script
    std::optional<int> startSecondOfDay;
    std::string traceFile;
    std::string screenTextFile;
    std::string screenshotFile;
    std::string dataDir;
    std::string screenshotDir;  // F12's folder
    bool speech = false;
    bool captions = true;      // --no-captions turns the tones' captions off
    bool startAfresh = false;  // --new
    // --stats prints the kept games' figures as a table, --stats=json as
    // JSON, and the run plays nothing.
    enum class Stats { None, Table, Json } stats = Stats::None;
    std::string replay;  // --replay: a kept game's number or a shared link
    bool hints = false;  // --hints: the playable cards marked at your turn
    bool help = false;
    bool version = false;
    // The long names of the options given, so that a setting kept between
    // runs gives way to an option given for this one.
    std::vector<std::string> given;
};

// Parses the command line. On an unknown option or a bad value (an empty
// one included) returns nothing with a one-line message in error.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);

// A number written as decimal digits only (no blanks, no sign) within the
// range, or nothing.
std::optional<int> parseWholeNumber(std::string_view text, int lowest, int highest);

// "HH:MM:SS" as a second of the day, or nothing.
std::optional<int> parseTimeOfDay(const std::string& text);

// --help: a line per option, then the keys of the game and the window.
std::string usageText();

}  // namespace skel
