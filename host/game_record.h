#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skel {

// What a game in a window read from the machine: enough for the next start
// to replay it on the virtual clock and play on from the same wait. The keys
// are those since start-up, or since the menu the game was begun at when the
// state the game held there is kept (menu, as its keeper writes it); the times
// of day are those read before the first wait. Nothing of the screen is kept.
struct GameRecord {
    std::string dataFingerprint;  // of the data file the game loaded
    std::string menu;             // "" when the keys are from start-up
    std::vector<int> timesOfDay;  // seconds, in the order they were read
    std::vector<std::string> keys;
};

// The record as the text of its file, closed by a check over every byte
// before it, so that a file cut short or changed is known.
std::string encodeGameRecord(const GameRecord& record, std::string_view version);

// The record of the file's text, or nothing with why it cannot be continued
// ("empty", "cut short", "damaged", "made by version X", ...).
std::optional<GameRecord> decodeGameRecord(std::string_view text, std::string_view version,
                                           std::string& why);

// A short name of the bytes that changes when any of them does (64-bit
// FNV-1a, in hex): not a defence against forgery, a check against damage.
std::string fingerprintOf(std::string_view bytes);

// Where a window keeps the game in progress: $XDG_STATE_HOME/skelvandrium,
// or ~/.local/state/skelvandrium when that is unset or not absolute; "" when
// there is no home to keep it in.
std::string gameRecordFolder();

// A small file's contents (a record, a data file), or nothing with the reason
// (no file: an empty reason).
// Only a regular file is read, and none past a size no record reaches.
std::optional<std::string> readSmallFile(const std::string& path, std::string& why);

// Renames the file beside itself to a name no file has, stamped with the
// time (path.bad-20270102T005730Z, then -2, -3 ... within the same second),
// so that a record that could not be continued stays for a look and no two
// ever replace one another. Returns the new path, or "" with the reason in
// error (the file then stays where it was).
std::string setRecordAside(const std::string& path, std::string& error);

// The name setRecordAside tries first for a record set aside at the time
// (seconds since the epoch, UTC), and the n-th after it.
std::string asideName(const std::string& path, long long epochSeconds, int n);

// Holds the folder's advisory lock (game.lock, flock), so that one window at
// a time keeps the record; the kernel lets it go when the process ends,
// however it ends, so no stale lock outlives a crash.
enum class RecordClaim { Owned, Elsewhere, Failed };
RecordClaim claimRecordFolder(const std::string& folder, int& lockFd, std::string& why);

// Removes the temporaries a killed write of the record left in the folder
// (.game.record.XXXXXX); only the lock's holder may, as only it writes them.
void removeStaleTemporaries(const std::string& folder);

}  // namespace skel
