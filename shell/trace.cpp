#include "trace.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "game_state.h"
#include "key_script.h"

namespace skel {
namespace {

using nlohmann::json;

json firstEntries(const CardTable& table, int count) {
    json entries = json::array();
    for (int i = 1; i <= count && i <= kDeckSize; ++i) entries.push_back(table[i]);
    return entries;
}

json stateAsJson() {
    return json{
        {"cardValue", firstEntries(gs.cardValue, kDeckSize)},
        {"cardSuit", firstEntries(gs.cardSuit, kDeckSize)},
        {"deckOrder", firstEntries(gs.deckOrder, kDeckSize)},
        {"deckTop", gs.deckTop},
        {"playerHand", firstEntries(gs.playerHand, gs.playerCount)},
        {"playerCount", gs.playerCount},
        {"computerHand", firstEntries(gs.computerHand, gs.computerCount)},
        {"computerCount", gs.computerCount},
        {"topCard", gs.topCard},
        {"suitToMatch", gs.suitToMatch},
        {"playerTotal", gs.playerTotal},
        {"computerTotal", gs.computerTotal},
        {"wentOut", gs.wentOut},
        {"passCount", gs.passCount},
        {"keepTurn", gs.keepTurn},
        {"handPos", gs.handPos},
        {"shownCount", gs.shownCount},
        {"cursorX", gs.cursorX},
        {"cursorY", gs.cursorY},
        {"soundSetting", gs.soundSetting},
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
    };
    return record.dump();
}

bool TraceWriter::open(const std::string& path, std::string& error) {
    if (path == "-") {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    ownsFile_ = true;
    return true;
}

TraceWriter::~TraceWriter() {
    if (ownsFile_ && file_ != nullptr) std::fclose(file_);
}

void TraceWriter::burstTaken(const std::optional<std::string>& burst) {
    if (file_ == nullptr) return;
    std::string line = traceRecord(++records_, burst);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

void TraceWriter::finishing() {
    if (file_ != nullptr) std::fflush(file_);
}

}  // namespace skel
