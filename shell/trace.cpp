#include "trace.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "game_state.h"
#include "key_script.h"
#include "output_file.h"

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
        {"prompt", promptName(m.prompt())},
    };
    return record.dump();
}

bool TraceWriter::open(const std::string& path, std::string& error) {
    file_ = openOutput(path, error);
    path_ = path;
    return file_ != nullptr;
}

TraceWriter::~TraceWriter() {
    if (file_ != nullptr && file_ != stdout) std::fclose(file_);
}

void TraceWriter::burstTaken(const std::optional<std::string>& burst) {
    if (file_ == nullptr) return;
    std::string line = traceRecord(++records_, burst);
    line += '\n';
    std::string error;
    if (!writeOutput(file_, line, error)) lost(error);
}

void TraceWriter::finishing() {
    if (file_ == nullptr) return;
    std::string error;
    bool finished = finishOutput(file_, error);
    file_ = nullptr;
    if (!finished) machine().outputFailed(path_, error);
}

// A record that cannot be written ends the run: a harness must never take a
// trace with a hole in it for a finished one.
void TraceWriter::lost(const std::string& error) {
    std::string ignored;
    if (file_ != stdout) finishOutput(file_, ignored);
    file_ = nullptr;
    machine().outputFailed(path_, error);
    machine().endRun(1);
}

}  // namespace skel
