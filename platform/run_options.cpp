#include "run_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "output_file.h"

namespace skel {
namespace {

// A key script this long is already about two million keys; anything larger
// is a mistake (a disk image, a device), refused before it costs memory.
constexpr std::size_t kMaxKeyFileBytes = 8u << 20;

// The file's contents, or nothing with the reason. Opened without waiting (a
// FIFO would block), and only a regular file is read, never past the limit.
std::optional<std::string> readKeyFile(const std::string& path, std::string& why) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::string contents;
    if (fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        why = "a folder, not a file";
    } else if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
    } else {
        char buffer[65536];
        ssize_t got = 0;
        while (contents.size() <= kMaxKeyFileBytes &&
               (got = read(fd, buffer, sizeof buffer)) != 0) {
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                why = std::strerror(errno);
                break;
            }
            contents.append(buffer, static_cast<std::size_t>(got));
        }
        if (why.empty() && contents.size() > kMaxKeyFileBytes) {
            why = "larger than " + std::to_string(kMaxKeyFileBytes >> 20) + " MiB";
        }
    }
    close(fd);
    if (!why.empty()) return std::nullopt;
    return contents;
}

}  // namespace

std::optional<int> parseWholeNumber(std::string_view text, int lowest, int highest) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int number = 0;
    auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (number < lowest || number > highest) return std::nullopt;
    return number;
}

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
    return "usage: skelvandrium [--window] [--scale N] [--headless] [--keys SCRIPT | --keys-file "
           "FILE]\n"
           "                    [--time HH:MM:SS] [--trace FILE] [--screen-text FILE] "
           "[--screenshot FILE]\n"
           "                    [--data-dir DIR] [--help] [--version]\n"
           "A FILE of - is the standard output. Key scripts: bursts separated by white space,\n"
           "keys of a burst joined by +; named keys Enter Esc Space Tab Backspace Plus Up Left\n"
           "Right Down Home End PgUp PgDn Ins Del F1..F10.\n";
}

namespace {

std::optional<RunOptions> parseArguments(const std::vector<std::string>& args, std::string& error) {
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
            if (out.empty()) {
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
        } else if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--scale") {
            if (!value(text)) return std::nullopt;
            std::optional<int> scale = parseWholeNumber(text, 1, 16);
            if (!scale) {
                error = "bad value for --scale: '" + text + "' (a whole number 1 to 16)";
                return std::nullopt;
            }
            options.scale = *scale;
        } else if (arg == "--keys" || arg == "--keys-file") {
            if (haveScript) {
                error = "only one of --keys and --keys-file may be given";
                return std::nullopt;
            }
            haveScript = true;
            if (!value(text)) return std::nullopt;
            std::string why;
            if (arg == "--keys-file") {
                std::optional<std::string> contents = readKeyFile(text, why);
                if (!contents) {
                    error = "cannot read key file '" + text + "': " + why;
                    return std::nullopt;
                }
                text = std::move(*contents);
            }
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

}  // namespace

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    std::optional<RunOptions> options = parseArguments(args, error);
    // Whatever the message quotes from the command line stays on its one
    // line, and a screenful at most.
    constexpr std::size_t kLongestMessage = 400;
    if (!options) error = printable(error);
    if (error.size() > kLongestMessage) error = error.substr(0, kLongestMessage) + "...";
    return options;
}

}  // namespace skel
