/*
 * Turns a game record into checked text and back, and looks after the folder and files that hold
 * it. The text has one line each for the header, version, data fingerprint, optional menu, times
 * and keys, closed by a check line that hashes all before it. Decoding tests that check before it
 * reads a field, then the version, and gives the reason for a refusal in why. The file helpers
 * find the folder, read with a size limit, rename a record without overwriting another file, lock
 * the folder for one process and remove leftover temporaries.
 */
#include "host/game_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "host/regular_file.h"

namespace skel {
namespace {

// Decoding compares this line exactly, so changing it makes records already written unreadable.
constexpr std::string_view kHeader = "skelvandrium game record 1";
// Far beyond any game a player sits through (a key takes a few bytes).
constexpr std::size_t kMaxRecordBytes = 4u << 20;

// A key that is one printable character other than the escape stands for
// itself; any other is its bytes in hex after the escape.
std::string keyToken(const std::string& key) {
    // A blank would split the token and a plain '%' would look like the escape, so both are
    // written in hex: a blank becomes %20.
    if (key.size() == 1 && key[0] > ' ' && key[0] < 0x7F && key[0] != '%') return key;
    static const char digits[] = "0123456789abcdef";
    std::string token = "%";
    // Unsigned, so that a byte above 7F gives a digit index of 8 to 15 and not a negative one.
    for (unsigned char byte : key) {
        token += digits[byte >> 4];
        token += digits[byte & 0x0F];
    }
    return token;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Capitals are refused, since keyToken writes lower-case digits only.
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> keyOfToken(std::string_view token) {
    if (token.empty()) return std::nullopt;
    if (token[0] != '%') {
        if (token.size() != 1) return std::nullopt;
        return std::string(token);
    }
    // The escape and whole pairs of digits make an odd length of at least 3: %0d passes, %0 and
    // %0d1 do not.
    if (token.size() < 3 || token.size() % 2 == 0) return std::nullopt;
    std::string key;
    for (std::size_t i = 1; i < token.size(); i += 2) {
        int high = hexDigit(token[i]);
        int low = hexDigit(token[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        key += static_cast<char>(high * 16 + low);
    }
    return key;
}

// Splits "name rest" at its first blank; false when the line is not named so.
bool field(std::string_view line, std::string_view name, std::string_view& rest) {
    if (line.substr(0, name.size()) != name) return false;
    // A name alone is accepted with an empty rest, which is how the times and keys lines look when
    // their lists are empty.
    if (line.size() == name.size()) {
        rest = {};
        return true;
    }
    // Keeps a longer word from passing for the name, as "keysx" would for "keys".
    if (line[name.size()] != ' ') return false;
    rest = line.substr(name.size() + 1);
    return true;
}

// Two blanks in a row give an empty word, which both number and key parsing refuse; a single blank
// at the end adds none.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t blank = text.find(' ', at);
        if (blank == std::string_view::npos) blank = text.size();
        out.push_back(text.substr(at, blank - at));
        at = blank + 1;
    }
    return out;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    // Only an absolute path counts; otherwise the user database is asked, and an empty result
    // means neither gave one.
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return "";
}

}  // namespace

std::string fingerprintOf(std::string_view bytes) {
    // This is the 64-bit FNV-1a hash: each byte is mixed in before the multiplication, so the
    // order of the bytes matters.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    // Sixteen hex digits, as %016llx gives them.
    static const char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Filled from the right with the lowest four bits first, so leading zeros stay and the length
    // is always 16.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[hash & 0xF];
    return text;
}

std::string encodeGameRecord(const GameRecord& record, std::string_view version) {
    std::string text(kHeader);
    text += "\nversion ";
    text += version;
    text += "\ndata " + record.dataFingerprint;
    // Left out when empty, because decoding accepts a menu line only with something after the
    // name.
    if (!record.menu.empty()) text += "\nmenu " + record.menu;
    text += "\ntimes";
    for (int second : record.timesOfDay) text += " " + std::to_string(second);
    text += "\nkeys";
    for (const std::string& key : record.keys) text += " " + keyToken(key);
    text += "\n";
    // The hash is taken before the check line is appended and covers the newline just added;
    // decoding must hash the same span.
    text += "check " + fingerprintOf(text) + "\n";
    return text;
}

std::optional<GameRecord> decodeGameRecord(std::string_view text, std::string_view version,
                                           std::string& why) {
    if (text.empty()) {
        why = "empty";
        return std::nullopt;
    }
    if (text.substr(0, kHeader.size() + 1) != std::string(kHeader) + "\n") {
        why = "not a game record";
        return std::nullopt;
    }
    // The check closes the file; without it the file was cut short.
    std::size_t checkAt = text.rfind("\ncheck ");
    if (checkAt == std::string_view::npos || text.back() != '\n') {
        why = "cut short";
        return std::nullopt;
    }
    // The + 1 keeps the newline before the check line in the body, as it was when hashed. The + 7
    // skips that newline and the six characters of "check ".
    std::string_view body = text.substr(0, checkAt + 1);
    std::string_view check = text.substr(checkAt + 7);
    check.remove_suffix(1);
    if (check != fingerprintOf(body)) {
        why = "damaged";
        return std::nullopt;
    }
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < body.size();) {
        // The body ends in a newline, so one is found for every line.
        std::size_t end = body.find('\n', at);
        lines.push_back(body.substr(at, end - at));
        at = end + 1;
    }
    std::string_view rest;
    // The menu's line stands after the data's, in a record that has one.
    GameRecord record;
    if (lines.size() == 6 && field(lines[3], "menu", rest) && !rest.empty()) {
        record.menu = std::string(rest);
        // With the menu line gone both layouts share the same indexes: times at 3, keys at 4.
        lines.erase(lines.begin() + 3);
    }
    if (lines.size() != 5 || !field(lines[1], "version", rest)) {
        why = "damaged";
        return std::nullopt;
    }
    // Tested before the data, times and keys, so that a record from another version is reported as
    // that and not as damaged.
    if (rest != version) {
        why = "made by version " + std::string(rest);
        return std::nullopt;
    }
    bool good = field(lines[2], "data", rest);
    record.dataFingerprint = std::string(rest);
    good = good && field(lines[3], "times", rest);
    // After a failed field the list is empty and the loop does nothing; good stays false to the
    // end.
    for (std::string_view word : good ? words(rest) : std::vector<std::string_view>{}) {
        int second = -1;
        auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), second);
        // The number must fill the whole word, so "12x" is refused though 12 was read from it. The
        // range is a second of the day, 0 to 86399.
        good = good && fault == std::errc() && end == word.data() + word.size() && second >= 0 &&
               second < 86400;
        record.timesOfDay.push_back(second);
    }
    good = good && field(lines[4], "keys", rest);
    for (std::string_view word : good ? words(rest) : std::vector<std::string_view>{}) {
        std::optional<std::string> key = keyOfToken(word);
        good = good && key.has_value();
        if (key) record.keys.push_back(std::move(*key));
    }
    if (!good) {
        why = "damaged";
        return std::nullopt;
    }
    return record;
}

std::string gameRecordFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is passed over in favour of the home folder.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/skelvandrium";
    std::string home = homeFolder();
    if (home.empty()) return "";
    return home + "/.local/state/skelvandrium";
}

std::optional<std::string> readSmallFile(const std::string& path, std::string& why) {
    ReadProblem problem = ReadProblem::None;
    std::optional<std::string> contents = readRegularFile(path, kMaxRecordBytes, problem, why);
    // An empty why lets the caller tell a missing file from one that could not be read.
    if (problem == ReadProblem::Missing) why.clear();
    if (problem == ReadProblem::Folder || problem == ReadProblem::NotRegular) {
        why = "not a regular file";
    }
    if (problem == ReadProblem::TooLarge) why = "too large";
    return contents;
}

std::string asideName(const std::string& path, long long epochSeconds, int n) {
    std::time_t when = static_cast<std::time_t>(epochSeconds);
    std::tm utc{};
    gmtime_r(&when, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // The first try has no number; n = 2 adds "-2", so names tried within the same second differ.
    return path + ".bad-" + stamp + (n <= 1 ? "" : "-" + std::to_string(n));
}

std::string setRecordAside(const std::string& path, std::string& error) {
    // Read once, so that only the counter changes from one try to the next.
    const long long now = static_cast<long long>(std::time(nullptr));
    // The counter has no end: a name is only ever passed over when a file
    // has it, so one is always found.
    for (int n = 1;; ++n) {
        std::string aside = asideName(path, now, n);
#ifdef RENAME_NOREPLACE
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST) continue;
        // These two mean that the call or its flag is not supported here, so the link below is
        // tried; any other error is final.
        if (errno != EINVAL && errno != ENOSYS) {
            error = std::strerror(errno);
            return "";
        }
#endif
        // A file system without the no-replace rename: a hard link is never
        // made over an existing name either.
        if (link(path.c_str(), aside.c_str()) == 0) {
            if (unlink(path.c_str()) == 0) return aside;
            error = std::strerror(errno);
            // The record now has both names; the new one is taken back so that a failure leaves it
            // only where it was.
            unlink(aside.c_str());
            return "";
        }
        if (errno == EEXIST) continue;
        error = std::strerror(errno);
        return "";
    }
}

// Once Owned is returned the caller holds lockFd and must keep it open, as closing it gives up the
// lock. In every other case it is -1.
RecordClaim claimRecordFolder(const std::string& folder, int& lockFd, std::string& why) {
    lockFd = -1;
    std::error_code made;
    // A folder that already exists is no error.
    std::filesystem::create_directories(folder, made);
    if (made) {
        why = made.message();
        return RecordClaim::Failed;
    }
    const std::string path = folder + "/game.lock";
    // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold the
    // lock on. O_NOFOLLOW refuses a symbolic link under the lock's name.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return RecordClaim::Failed;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Noted before strerror and close, either of which may change errno. EWOULDBLOCK means the
        // lock is held through another opening of the file.
        bool elsewhere = errno == EWOULDBLOCK;
        why = std::strerror(errno);
        close(fd);
        return elsewhere ? RecordClaim::Elsewhere : RecordClaim::Failed;
    }
    lockFd = fd;
    return RecordClaim::Owned;
}

// Takes no lock itself, so the caller should hold the folder's claim: a matching file that another
// process is still writing would be removed too.
void removeStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    constexpr std::string_view kStem = ".game.record.";
    while (const dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        // The stem has 13 characters, so only names of exactly 19 match; a file called game.record
        // lacks the leading dot and stays.
        if (name.size() == kStem.size() + 6 && name.starts_with(kStem)) {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

}  // namespace skel
