#include "run_options.h"

#include <algorithm>
#include <fstream>
#include <span>
#include <sstream>

namespace skel {

std::optional<int> parseTimeOfDay(const std::string& text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    int fields[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        char tens = text[static_cast<std::size_t>(i * 3)];
        char units = text[static_cast<std::size_t>(i * 3 + 1)];
        if (tens < '0' || tens > '9' || units < '0' || units > '9') return std::nullopt;
        fields[i] = (tens - '0') * 10 + (units - '0');
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
    return fields[0] * 3600 + fields[1] * 60 + fields[2];
}

namespace {

struct HelpLine {
    const char* what;
    const char* meaning;
};

// One line per option, in the order of the manual page.
constexpr HelpLine kOptionHelp[] = {
    {"--window", "start in a window instead of full screen"},
    {"--scale N", "window size N times 320x240 (1 to 16)"},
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
    {"-h, --help", "print this help and exit"},
    {"-V, --version", "print the version and exit"},
};

constexpr HelpLine kKeyHelp[] = {
    {"Left/Right or 4/6", "move the cursor over your hand"},
    {"Enter", "lay the card under the cursor; end the suit choice"},
    {"D", "draw a card, or pass when the pile is empty"},
    {"S", "sound on or off"},
    {"P", "pause length"},
    {"H", "the list of keys"},
    {"Q", "quit the game"},
    {"Alt+Enter or F11", "full screen or window"},
    {"F2", "describe the screen again (with --speech)"},
    {"F12", "save a screenshot"},
};

void appendTable(std::string& text, std::span<const HelpLine> lines) {
    for (const HelpLine& line : lines) {
        std::string what = std::string("  ") + line.what;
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
    appendTable(text, kKeyHelp);
    return text;
}

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    RunOptions options;
    bool haveScript = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--window") {
            options.window = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--speech") {
            options.speech = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version" || arg == "-V") {
            options.version = true;
        } else if (arg == "--scale") {
            if (!value(text)) return std::nullopt;
            std::size_t used = 0;
            int scale = 0;
            try {
                scale = std::stoi(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || scale < 1 || scale > 16) {
                error = "bad value for --scale: '" + text + "' (a whole number 1 to 16)";
                return std::nullopt;
            }
            options.scale = scale;
        } else if (arg == "--keys" || arg == "--keys-file") {
            if (haveScript) {
                error = "only one of --keys and --keys-file may be given";
                return std::nullopt;
            }
            haveScript = true;
            if (!value(text)) return std::nullopt;
            if (arg == "--keys-file") {
                std::ifstream in(text, std::ios::binary);
                if (!in) {
                    error = "cannot read key file '" + text + "'";
                    return std::nullopt;
                }
                std::ostringstream contents;
                contents << in.rdbuf();
                text = contents.str();
            }
            std::string why;
            auto script = parseKeyScript(text, why);
            if (!script) {
                error = "bad key script for " + arg + ": " + why;
                return std::nullopt;
            }
            options.script = std::move(*script);
        } else if (arg == "--time") {
            if (!value(text)) return std::nullopt;
            options.startSecondOfDay = parseTimeOfDay(text);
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
            error = "unknown option '" + arg + "' (try --help)";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace skel
