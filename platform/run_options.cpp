#include "run_options.h"

#include <fstream>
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

std::string usageText() {
    return "usage: skelvandrium [--window] [--scale N] [--scaling sharp|nearest|square]\n"
           "                    [--headless] [--keys SCRIPT | --keys-file FILE]\n"
           "                    [--time HH:MM:SS] [--trace FILE] [--screen-text FILE] "
           "[--screenshot FILE]\n"
           "                    [--data-dir DIR] [--help] [--version]\n"
           "A FILE of - is the standard output. Key scripts: bursts separated by white space,\n"
           "keys of a burst joined by +; named keys Enter Esc Space Tab Backspace Plus Up Left\n"
           "Right Down Home End PgUp PgDn Ins Del F1..F10.\n";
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
        } else if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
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
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace skel
