/*
 * Stores each finished game as a JSON file of its own and reads the files back in the order the
 * games ended. Writing goes from the entry through encodeHistoryEntry to a file name not yet in
 * use. Reading lists the folder, keeps the latest names, decodes each text and moves aside what
 * cannot be decoded, so one bad file does not cost the others. File names carry the end time in
 * sortable form, which lets the latest games be picked without opening the rest.
 */
#include "comforts/game_history.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "comforts/menu_state.h"
#include "host/game_record.h"
#include "host/output_file.h"
#include "pc/key_script.h"
#include "pc/message.h"

namespace skel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The entry's format; a file of another is read as damaged.
constexpr int kEntryFormat = 1;
constexpr const char* kEntryExtension = ".json";

// The inverse of outcomeName, found by trying each outcome, so the spellings are kept in one
// place. An outcome missing from this list would be written but read back as damaged.
std::optional<Outcome> outcomeFromName(std::string_view name) {
    for (Outcome outcome : {Outcome::Win, Outcome::Loss, Outcome::Draw, Outcome::Quit}) {
        if (outcomeName(outcome) == name) return outcome;
    }
    return std::nullopt;
}

bool isEntryFile(const fs::path& path) {
    std::string name = path.filename().string();
    // The length test asks for more than the five characters of the extension. Hidden files are
    // passed over, as are files set aside under another extension.
    return name.size() > 5 && name[0] != '.' && path.extension() == kEntryExtension;
}

// The file name sorts as the games ended: the time, then the process and a
// count for two games ended in the same second.
std::string entryStem(const HistoryEntry& entry) {
    // Dropping the dashes and colons keeps the fixed width, so names still sort by time:
    // 2027-01-02T01:00:00Z in process 4321 gives game-20270102T010000Z-4321.
    std::string stem = "game-";
    for (char c : entry.endedAt) {
        if (c != '-' && c != ':') stem += c;
    }
    return stem + "-" + std::to_string(::getpid());
}

}  // namespace

std::string encodeHistoryEntry(const HistoryEntry& entry) {
    json text = {
        {"format", kEntryFormat},
        {"ended", entry.endedAt},
        {"rounds", entry.rounds},
        {"yourTotal", entry.playerTotal},
        {"computerTotal", entry.computerTotal},
        {"result", outcomeName(entry.outcome)},
        {"timesOfDay", entry.timesOfDay},
        {"keys", keyScriptOf(entry.keys)},
        {"keyMs", entry.keyMs},
        {"gamesBefore", entry.gamesBefore},
        {"version", entry.version},
    };
    // Left out when empty; the decoder treats the field as optional and then keeps the entry's
    // empty default.
    if (!entry.menu.empty()) text["menu"] = entry.menu;
    return text.dump() + "\n";
}

std::optional<HistoryEntry> decodeHistoryEntry(std::string_view text, std::string& why) {
    // With exceptions turned off here, bad syntax comes back as a discarded value. Missing or
    // mistyped fields further down do throw, and the catch below reports them as damaged.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        why = "not JSON";
        return std::nullopt;
    }
    try {
        if (parsed.at("format").get<int>() != kEntryFormat) {
            why = "of another format";
            return std::nullopt;
        }
        HistoryEntry entry;
        entry.endedAt = parsed.at("ended").get<std::string>();
        entry.rounds = parsed.at("rounds").get<int>();
        entry.playerTotal = parsed.at("yourTotal").get<int>();
        entry.computerTotal = parsed.at("computerTotal").get<int>();
        std::optional<Outcome> outcome = outcomeFromName(parsed.at("result").get<std::string>());
        entry.timesOfDay = parsed.at("timesOfDay").get<std::vector<int>>();
        std::string script = parsed.at("keys").get<std::string>();
        entry.keyMs = parsed.at("keyMs").get<std::vector<double>>();
        entry.gamesBefore = parsed.at("gamesBefore").get<int>();
        entry.version = parsed.at("version").get<std::string>();
        if (parsed.contains("menu")) entry.menu = parsed.at("menu").get<std::string>();
        std::string error;
        std::optional<std::vector<Burst>> bursts = parseKeyScript(script, error);
        if (!outcome || !bursts || entry.rounds < 0 || entry.gamesBefore < 0 ||
            (parsed.contains("menu") && !decodeMenuState(entry.menu))) {
            why = "damaged";
            return std::nullopt;
        }
        // The grouping into bursts is dropped, as the entry holds one flat list of keys.
        for (const Burst& burst : *bursts) {
            entry.keys.insert(entry.keys.end(), burst.keys.begin(), burst.keys.end());
        }
        // Each key is paired with its time by position, so three keys need exactly three times. An
        // entry without keys has nothing to replay and is refused too.
        if (entry.keys.size() != entry.keyMs.size() || entry.keys.empty()) {
            why = "damaged";
            return std::nullopt;
        }
        entry.outcome = *outcome;
        return entry;
    } catch (const json::exception&) {
        why = "damaged";
        return std::nullopt;
    }
}

std::string historyFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return std::string(data) + "/skelvandrium/history";
    const char* home = std::getenv("HOME");
    // A relative home is refused as well, so the history never lands under whatever the working
    // directory happens to be.
    if (home == nullptr || home[0] != '/') return "";
    return std::string(home) + "/.local/share/skelvandrium/history";
}

std::vector<HistoryEntry> readHistory(const std::string& folder) {
    return readLatestHistory(folder, std::numeric_limits<std::size_t>::max());
}

std::vector<HistoryEntry> readLatestHistory(const std::string& folder, std::size_t count) {
    std::vector<fs::path> files;
    std::error_code error;
    // The error code forms do not throw: a folder that does not exist gives an empty history, and
    // a failure midway ends the listing with the names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (isEntryFile(it->path())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    // Names sort oldest first, so the surplus is cut from the front: of ten files with a count of
    // 3, the first seven go. Files are counted before they are decoded, so a damaged one among the
    // three leaves two entries.
    if (files.size() > count) files.erase(files.begin(), files.end() - static_cast<long>(count));
    std::vector<HistoryEntry> entries;
    for (const fs::path& file : files) {
        // Must start empty for each file, since a missing text with no reason is taken to mean
        // that the file has vanished.
        std::string why;
        std::optional<std::string> text = readSmallFile(file.string(), why);
        if (!text && why.empty()) continue;  // gone since the listing
        std::optional<HistoryEntry> entry;
        if (text) entry = decodeHistoryEntry(*text, why);
        if (entry) {
            entries.push_back(std::move(*entry));
            continue;
        }
        std::string moveError;
        std::string aside = setRecordAside(file.string(), moveError);
        printMessage("a kept game of the history cannot be read (" + why + "); " +
                     (aside.empty() ? "it could not be set aside (" + printable(moveError) + ")"
                                    : "it was set aside as " + printable(aside)));
    }
    // The time inside the entry has the last word on order, and as fixed-width UTC text it
    // compares as time. The stable sort leaves games of the same second in file name order.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const HistoryEntry& a, const HistoryEntry& b) { return a.endedAt < b.endedAt; });
    return entries;
}

bool keepInHistory(const std::string& folder, const HistoryEntry& entry, std::string& error) {
    std::error_code made;
    fs::create_directories(folder, made);
    // A folder that already exists is not an error here.
    if (made) {
        error = made.message();
        return false;
    }
    // A count of three digits keeps two games of one second in order.
    std::string path;
    std::error_code seen;
    // The empty path sends the first pass straight into the body; after that, a name ending in
    // -001 that is taken leads to -002. Links are not followed, so a dangling link also counts as
    // a taken name.
    for (int n = 1;
         path.empty() || fs::symlink_status(path, seen).type() != fs::file_type::not_found; ++n) {
        std::string count = std::to_string(n);
        if (count.size() < 3) count.insert(0, 3 - count.size(), '0');
        path = folder + "/" + entryStem(entry) + "-" + count + kEntryExtension;
    }
    return replaceOutput(path, encodeHistoryEntry(entry), error);
}

}  // namespace skel
