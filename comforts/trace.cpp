/*
 * Turns the machine and game state into one JSON line per burst and streams the lines to a file or
 * to standard output. burstTaken opens the output at the first record, has traceRecord build the
 * line, and counts records and bytes as it writes. finishing closes the file and reports a close
 * that fails. A failed open or write goes to lost, which uses those counts to cut the file back
 * before it ends the run.
 */
#include "comforts/trace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "host/output_file.h"
#include "host/run_end.h"
#include "pc/key_script.h"
#include "state/game_state.h"

namespace skel {
namespace {

using nlohmann::json;

json firstEntries(const CardTable& table, int count) {
    json entries = json::array();
    // Entries are read from 1, and a count above kDeckSize stops there; a count of 0 gives an
    // empty array.
    for (int i = 1; i <= count && i <= kDeckSize; ++i) entries.push_back(table[i]);
    return entries;
}

// The trace keeps the numbers the game state has always been read as: suits
// 1..4, who went out 0..2, and the sound 1 on, -1 off.
json suitEntries(const SuitTable& table) {
    json entries = json::array();
    for (int i = 1; i <= kDeckSize; ++i) entries.push_back(suitNumber(table[i]));
    return entries;
}

int sideNumber(Side side) {
    return static_cast<int>(side);
}

int soundNumber(bool on) {
    return on ? 1 : -1;
}

json stateAsJson() {
    return json{
        {"cardValue", firstEntries(gs.cardValue, kDeckSize)},
        {"cardSuit", suitEntries(gs.cardSuit)},
        {"deckOrder", firstEntries(gs.deckOrder, kDeckSize)},
        {"deckTop", gs.deckTop},
        {"playerHand", firstEntries(gs.playerHand, gs.playerCount)},
        {"playerCount", gs.playerCount},
        {"computerHand", firstEntries(gs.computerHand, gs.computerCount)},
        {"computerCount", gs.computerCount},
        {"topCard", gs.topCard},
        {"suitToMatch", suitNumber(gs.suitToMatch)},
        {"playerTotal", gs.playerTotal},
        {"computerTotal", gs.computerTotal},
        {"wentOut", sideNumber(gs.wentOut)},
        {"passCount", gs.passCount},
        {"keepTurn", gs.keepTurn},
        {"handPos", gs.handPos},
        {"shownCount", gs.shownCount},
        {"cursorX", gs.cursorX},
        {"cursorY", gs.cursorY},
        {"soundSetting", soundNumber(gs.soundOn)},
        {"delaySetting", gs.delaySetting},
        {"lastKey", keyNameFromText(gs.lastKey)},
        {"roundEndKey", keyNameFromText(gs.roundEndKey)},
    };
}

}  // namespace

std::string traceRecord(long n, const std::optional<std::string>& burst) {
    Machine& m = machine();
    json tones = json::array();
    for (const ToneRecord& tone : m.takeToneLog()) {
        tones.push_back(json::array({tone.frequencyHz, tone.durationTicks}));
    }
    json record{
        {"n", n},
        {"key", burst ? json(*burst) : json(nullptr)},
        {"mode", m.screen().mode() == ScreenMode::Text ? "text" : "graphics"},
        {"screen", m.screen().asText()},
        {"tones", tones},
        {"clock", static_cast<long long>(m.clockMs())},
        {"state", stateAsJson()},
        {"said", m.takeSaidLog()},
        {"prompt", promptName(m.prompt())},
    };
    // Without an indent, dump escapes line breaks inside strings and adds none, so a record stays
    // on one line.
    return record.dump();
}

bool TraceWriter::open(const std::string& path, std::string& error) {
    path_ = path;
    return outputPathUsable(path, error);
}

TraceWriter::~TraceWriter() {
    closeFile();
}

void TraceWriter::closeFile() {
    if (fd_ > STDOUT_FILENO) ::close(fd_);
    fd_ = -1;
}

void TraceWriter::burstTaken(const std::optional<std::string>& burst) {
    if (path_.empty()) return;
    std::string error;
    // Once records have been written, a closed trace is not opened again, since that would empty
    // the file.
    if (fd_ < 0 && records_ == 0) {
        fd_ = openStreamedOutput(path_, error);
        if (fd_ < 0) lost(error);
    }
    if (fd_ < 0) return;
    // The number goes up before the write, so when record 3 fails, lost names record 2 as the last
    // whole one.
    std::string line = traceRecord(++records_, burst);
    line += '\n';
    if (!writeAll(fd_, line, error)) lost(error);
    wholeBytes_ += static_cast<long long>(line.size());
}

void TraceWriter::finishing() {
    if (fd_ < 0) return;
    // A close can report a write error that no earlier write showed, so its result counts too.
    bool finished = fd_ == STDOUT_FILENO || ::close(fd_) == 0;
    std::string error = finished ? "" : std::strerror(errno);
    fd_ = -1;
    if (!finished) outputFailed(path_, error);
}

// A record that cannot be written ends the run: a harness must never take a
// trace with a hole in it for a finished one. A file keeps the records
// written whole; the part of the one that failed is cut off.
void TraceWriter::lost(const std::string& error) {
    std::string reason = error;
    if (fd_ >= 0) {
        struct stat info {};
        // Only a regular file can be cut back: if two records took 900 bytes and the third failed
        // halfway, it returns to 900.
        if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) &&
            ::ftruncate(fd_, static_cast<off_t>(wholeBytes_)) == 0) {
            reason += " (the trace ends after record " + std::to_string(records_ - 1) + ")";
        }
    }
    closeFile();
    outputFailed(path_, reason);
    // burstTaken relies on lost not returning, so endRun must not come back here.
    machine().endRun(RunEnded{.reason = EndReason::Fault});
}

}  // namespace skel
