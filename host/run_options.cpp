/*
 * Turns the command line into a RunOptions or a single error message, and also composes the help
 * text. The arguments are walked once from left to right, and the first fault ends the walk. Rules
 * about combinations are checked only after that, when everything given is known. The public entry
 * point then makes any message fit for printing. A key file is read and its script parsed during
 * the walk, while output paths are merely stored.
 */
#include "host/run_options.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "host/output_file.h"
#include "host/regular_file.h"

namespace skel {
namespace {

// A key script this long is already about two million keys; anything larger
// is a mistake (a disk image, a device), refused before it costs memory.
constexpr std::size_t kMaxKeyFileBytes = 8u << 20;

// The key file's contents, or nothing with the reason.
std::optional<std::string> readKeyFile(const std::string& path, std::string& why) {
    // readRegularFile leaves why empty for the three cases worded below; for a file not found or a
    // system error it already holds the system's words.
    ReadProblem problem = ReadProblem::None;
    std::optional<std::string> contents = readRegularFile(path, kMaxKeyFileBytes, problem, why);
    if (problem == ReadProblem::Folder) why = "a folder, not a file";
    if (problem == ReadProblem::NotRegular) why = "not a regular file";
    if (problem == ReadProblem::TooLarge) {
        // The shift turns bytes back into MiB: 8388608 >> 20 is 8.
        why = "larger than " + std::to_string(kMaxKeyFileBytes >> 20) + " MiB";
    }
    return contents;
}

}  // namespace

std::optional<int> parseWholeNumber(std::string_view text, int lowest, int highest) {
    // Admitting digits only refuses "-3", "+3", " 3" and "3x" alike; from_chars by itself would
    // take the minus sign and stop quietly at the x. Leading zeros are allowed, so "08" is 8.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int number = 0;
    auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number too large for int, such as 99999999999, is reported through fault and leaves number
    // at 0, so without this test it could pass for a real 0.
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (number < lowest || number > highest) return std::nullopt;
    return number;
}

std::optional<int> parseTimeOfDay(const std::string& text) {
    // The length is checked first, so the fixed positions read below all exist. "9:05:00" is
    // refused: each field needs its two digits.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    int fields[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // The fields start at positions 0, 3 and 6, each one past a colon or at the beginning.
        char tens = text[static_cast<std::size_t>(i * 3)];
        char units = text[static_cast<std::size_t>(i * 3 + 1)];
        if (tens < '0' || tens > '9' || units < '0' || units > '9') return std::nullopt;
        fields[i] = (tens - '0') * 10 + (units - '0');
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
    // Seconds since midnight, 0 to 86399: "13:05:09" gives 46800 + 300 + 9 = 47109.
    return fields[0] * 3600 + fields[1] * 60 + fields[2];
}

namespace {

// One row of a help table: the text for the left column and the explanation beside it.
struct HelpLine {
    const char* what;
    const char* meaning;
};

// One line per option, in the order of the manual page.
constexpr HelpLine kOptionHelp[] = {
    {"--window", "start in a window instead of full screen"},
    {"--scale N", "window size N times 320x240 (1 to 16)"},
    {"--scaling MODE", "sharp (even pixels, the default), nearest or square"},
    {"--screenshot-dir DIR", "save F12 screenshots in DIR (not Pictures/Skelvandrium)"},
    {"--headless", "no window and no sound, keys only from the key script"},
    {"--keys SCRIPT", "type the keys of SCRIPT first (see below)"},
    {"--keys-file FILE", "type the keys of the script in FILE first"},
    {"--time HH:MM:SS", "start the clock at this time of day"},
    {"--trace FILE", "write a JSON Lines record of the run to FILE"},
    {"--screen-text FILE", "write the last screen as text to FILE"},
    {"--screenshot FILE", "write the last screen as a PNG to FILE"},
    {"--data-dir DIR", "read pirnel.DAT from DIR"},
    {"--speech", "speak what the screen shows through speech-dispatcher"},
    {"--no-captions", "no captions naming the tone sequences in the window"},
    {"--new", "start afresh, dropping the game left in progress"},
    {"--stats, --stats=json", "print the figures of your kept games and exit"},
    {"--replay N|LINK", "watch kept game N (see --stats) or a shared game again"},
    {"--hints", "mark the cards you can lay at your turn (said with F2)"},
    {"-h, --help", "print this help and exit"},
    {"-V, --version", "print the version and exit"},
};

constexpr HelpLine kKeyHelp[] = {
    {"Left/Right, 4/6, D-pad", "move the cursor over your hand"},
    {"Enter or pad A", "lay the card under the cursor; end the suit choice"},
    {"D or pad X", "draw a card, or pass when the pile is empty"},
    {"S or pad Y", "sound on or off"},
    {"P or pad Back", "pause length (the D-pad steps the digit, A takes it)"},
    {"H or pad B", "the list of keys"},
    {"Q or pad Start", "quit the game (at the question pad A is Y, B is N)"},
    {"Alt+Enter or F11", "full screen or window"},
    {"F2", "describe the screen again (with --speech)"},
    {"F3", "say the last line again (with --speech)"},
    {"F4", "say the top card and the suit to match (with --speech)"},
    {"F8", "say the computer's last move (with --speech)"},
    {"F10", "say the score (with --speech)"},
    {"Ctrl", "silence the speech at once (with --speech)"},
    {"F12", "save a screenshot"},
    {"F7", "your games' statistics (Esc closes)"},
    {"F9", "the settings panel: volume, picture, captions, speech, keys"},
};

// While a game is watched again its own keys are the replay's; these steer it.
constexpr HelpLine kReplayKeyHelp[] = {
    {"Space", "pause or go on"},
    {"Right or .", "while paused: one key of the game further"},
    {"+ / -", "faster / back towards the game's own pace"},
    {"Esc or Q", "stop watching"},
};

void appendTable(std::string& text, std::span<const HelpLine> lines) {
    for (const HelpLine& line : lines) {
        std::string what = std::string("  ") + line.what;
        // Pads the left column to 24 characters, or to two spaces past a longer entry. "--window"
        // with its indent takes 10 and is filled up to 24; "--stats, --stats=json" takes 23, so
        // its explanation starts one column further right, at 25.
        what.resize(std::max<std::size_t>(what.size() + 2, 24), ' ');
        text += what + line.meaning + "\n";
    }
}

}  // namespace

std::string usageText() {
    std::string text =
        "usage: skelvandrium [OPTION]...\n"
        "A card game against the computer in which eights are wild.\n\nOptions:\n";
    appendTable(text, kOptionHelp);
    text +=
        "\nA FILE of - is the standard output. Key scripts: bursts separated by white space,\n"
        "keys of a burst joined by +; named keys Enter Esc Space Tab Backspace Plus Up Left\n"
        "Right Down Home End PgUp PgDn Ins Del F1..F10.\n\nKeys:\n";
    // The tables are passed as spans, so a row added to one of them appears here without a count
    // to adjust.
    appendTable(text, kKeyHelp);
    text += "\nWhile watching a game again (--replay):\n";
    appendTable(text, kReplayKeyHelp);
    return text;
}

namespace {

// An option absent from this list would still be parsed, but it would escape the repeat check and
// never enter given, where conflictOf looks for the window options. A new option therefore needs a
// place here as well as a branch in parseArguments.
constexpr const char* kOptionNames[] = {
    "--window",     "--scale",     "--scaling", "--screenshot-dir", "--headless",
    "--keys",       "--keys-file", "--time",    "--trace",          "--screen-text",
    "--screenshot", "--data-dir",  "--speech",  "--no-captions",    "--new",
    "--help",       "--version",   "--stats",   "--replay",         "--hints"};

// The long name an option is known by, for the repeat check.
std::string longName(const std::string& arg) {
    if (arg == "-h") return "--help";
    if (arg == "-V") return "--version";
    // Both forms set the same field, so giving the two together counts as a repeat.
    if (arg == "--stats=json") return "--stats";
    return arg;
}

// Options that choose something of the window mean nothing without one.
std::string conflictOf(const RunOptions& options, const std::vector<std::string>& given,
                       bool haveScript) {
    // This rule comes first, so its message wins when several apply: --replay with --new and
    // --headless is told about --replay.
    if (!options.replay.empty() && (haveScript || options.startAfresh)) {
        return std::string("--replay plays the kept game's own keys, so it takes no ") +
               (haveScript ? "key script" : "--new");
    }
    // Scripted runs never keep a game, so that tests and scripts stay apart
    // from the player's.
    if (options.startAfresh && (options.headless || haveScript)) {
        return std::string("--new drops the game a window keeps, which ") +
               (options.headless ? "--headless" : "a key script") + " runs never keep";
    }
    // The rules below concern headless runs only.
    if (!options.headless) return "";
    for (const char* windowOnly :
         {"--window", "--scale", "--scaling", "--screenshot-dir", "--no-captions", "--hints"}) {
        // Searches the names given and not the values in options, since a value equal to the
        // default would not show that it was asked for: --scaling sharp is refused here too.
        if (std::find(given.begin(), given.end(), windowOnly) != given.end()) {
            return std::string(windowOnly) + " asks for a window, which --headless runs without";
        }
    }
    return "";
}

// Two outputs written to one file would lose one of them.
std::string clashOf(const RunOptions& options) {
    struct Output {
        const char* option;
        // Refers to the path inside options without copying it, so an Output must not outlive
        // them.
        const std::string& path;
    };
    const Output outputs[] = {{"--trace", options.traceFile},
                              {"--screen-text", options.screenTextFile},
                              {"--screenshot", options.screenshotFile}};
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        // Starting past i compares each pair once and no output with itself: trace with text,
        // trace with screenshot, text with screenshot.
        for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
            if (sameOutputFile(outputs[i].path, outputs[j].path)) {
                return std::string(outputs[i].option) + " and " + outputs[j].option +
                       " name the same file '" + outputs[i].path + "'";
            }
        }
    }
    return "";
}

std::optional<RunOptions> parseArguments(const std::vector<std::string>& args, std::string& error) {
    // Filled in as the arguments are met; on a fault it is dropped whole, so a caller never sees
    // half a command line.
    RunOptions options;
    bool haveScript = false;
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool known = std::any_of(std::begin(kOptionNames), std::end(kOptionNames),
                                 [&](const char* name) { return longName(arg) == name; });
        // The two script options are left out because they exclude each other as well as
        // themselves; haveScript covers both cases below with one message. They are therefore
        // never in given.
        if (known && arg != "--keys" && arg != "--keys-file") {
            // Checked before any value is taken, so "--scale 2 --scale" is reported as a repeat
            // and not as lacking a value.
            if (std::find(given.begin(), given.end(), longName(arg)) != given.end()) {
                error = "option " + longName(arg) + " given twice";
                return std::nullopt;
            }
            given.push_back(longName(arg));
        }
        // An empty key script is a script of no keys (show the first screen
        // and end); every other empty value would name no file or number.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // Steps the loop's own index, so the value is not then read as an option. Whatever
            // stands there is taken, even with dashes: "--trace --new" names a trace file called
            // --new. A branch must call this once at most.
            out = args[++i];
            if (out.empty() && arg != "--keys") {
                error = "empty value for " + arg;
                return false;
            }
            return true;
        };
        std::string text;
        if (arg == "--window") {
            options.window = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--speech") {
            options.speech = true;
        } else if (arg == "--no-captions") {
            options.captions = false;
        } else if (arg == "--new") {
            options.startAfresh = true;
        } else if (arg == "--stats") {
            options.stats = RunOptions::Stats::Table;
        } else if (arg == "--stats=json") {
            options.stats = RunOptions::Stats::Json;
        } else if (arg == "--hints") {
            options.hints = true;
        } else if (arg == "--replay") {
            if (!value(options.replay)) return std::nullopt;
        } else if (arg == "--help" || arg == "-h") {
            // Asking for help does not end the walk: later arguments are still checked, so "--help
            // --bogus" is an error.
            options.help = true;
        } else if (arg == "--version" || arg == "-V") {
            options.version = true;
        } else if (arg == "--scale") {
            if (!value(text)) return std::nullopt;
            std::optional<int> scale = parseWholeNumber(text, 1, 16);
            if (!scale) {
                error = "bad value for --scale: '" + text + "' (a whole number 1 to 16)";
                return std::nullopt;
            }
            options.scale = *scale;
        } else if (arg == "--scaling") {
            if (!value(text)) return std::nullopt;
            if (text == "sharp") {
                options.scaling = WindowScaling::Sharp;
            } else if (text == "nearest") {
                options.scaling = WindowScaling::Nearest;
            } else if (text == "square") {
                options.scaling = WindowScaling::Square;
            } else {
                error = "bad value for --scaling: '" + text + "' (sharp, nearest or square)";
                return std::nullopt;
            }
        } else if (arg == "--keys" || arg == "--keys-file") {
            // Catches --keys twice, --keys-file twice and one of each.
            if (haveScript) {
                error = "only one of --keys and --keys-file may be given";
                return std::nullopt;
            }
            haveScript = true;
            if (!value(text)) return std::nullopt;
            std::string why;
            if (arg == "--keys-file") {
                std::optional<std::string> contents = readKeyFile(text, why);
                // Tests whether there are contents, not whether they hold anything: an empty file
                // goes on as an empty script, just as --keys with an empty value does.
                if (!contents) {
                    error = "cannot read key file '" + text + "': " + why;
                    return std::nullopt;
                }
                // Until here text was the file's name; from here on it is the script itself, and
                // both options share the rest.
                text = std::move(*contents);
            }
            auto script = KeyScript::read(std::move(text), why);
            if (!script) {
                error = "bad key script for " + arg + ": " + why;
                return std::nullopt;
            }
            options.script = std::move(*script);
            // Set apart from the script, so that a script without keys still counts as one given.
            options.scripted = true;
        } else if (arg == "--time") {
            if (!value(text)) return std::nullopt;
            options.startSecondOfDay = parseTimeOfDay(text);
            // Tests for the presence of a value, not for zero, so 00:00:00 is accepted as second
            // 0.
            if (!options.startSecondOfDay) {
                error = "bad value for --time: '" + text + "' (HH:MM:SS)";
                return std::nullopt;
            }
        } else if (arg == "--trace") {
            if (!value(options.traceFile)) return std::nullopt;
        } else if (arg == "--screen-text") {
            if (!value(options.screenTextFile)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotFile)) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return std::nullopt;
        } else if (arg == "--screenshot-dir") {
            if (!value(options.screenshotDir)) return std::nullopt;
        } else {
            // Plain words without dashes end here as well, as no argument stands on its own.
            error = "unknown option '" + arg + "' (try --help)";
            return std::nullopt;
        }
    }
    // Runs after the loop so that the order of the options makes no difference. The assignment
    // also empties error when nothing conflicts, so a successful parse hands back no old message.
    error = conflictOf(options, given, haveScript);
    // Only one message is reported, so a clash of files is looked for only when the options agree
    // otherwise.
    if (error.empty()) error = clashOf(options);
    if (!error.empty()) return std::nullopt;
    // Moved only now, because conflictOf still needed the list.
    options.given = std::move(given);
    return options;
}

}  // namespace

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    std::optional<RunOptions> options = parseArguments(args, error);
    // Whatever the message quotes from the command line stays on its one
    // line, and a screenful at most.
    constexpr std::size_t kLongestMessage = 400;
    // Comes before the length check, so that the limit applies to the text as it will be shown.
    if (!options) error = printable(error);
    if (error.size() > kLongestMessage) {
        error = std::string(cutBetweenCharacters(error, kLongestMessage)) + "...";
    }
    return options;
}

}  // namespace skel
