// Builds a kept game's record from arbitrary bytes (times of day, then keys
// the game knows and a few it does not), writes it and reads it back as a
// start does, and replays it to its first live wait in a window the game
// cannot tell from a real one. Beyond not crashing, the record must either
// be continued (left as it was, written again with the keys the game took,
// or removed at a wait where no game is in progress) or be set aside whole,
// once, with a new game started.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_game.h"
#include "comforts/continue_game.h"
#include "host/game_record.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "state/game_state.h"

namespace {

using namespace skel;

const std::string kVersion = "fuzz";
const std::string kDataDir = SKEL_FUZZ_DATA_DIR;

class MemoryStore final : public RecordStore {
  public:
    std::optional<std::string> text;
    std::vector<std::string> setAsideTexts;
    std::string where() const override { return "memory"; }
    std::optional<std::string> read(std::string& why) override {
        why.clear();
        return text;
    }
    bool write(std::string_view bytes, std::string&) override {
        text = std::string(bytes);
        return true;
    }
    void remove() override { text.reset(); }
    std::string setAside(std::string&) override {
        if (!text) std::abort();
        setAsideTexts.push_back(*text);
        text.reset();
        return "aside";
    }
};

// The window the game sees: it shows nothing, and its first live wait closes
// it, as a player would.
class ClosingBackend final : public Backend {
  public:
    void present(const Screen&) override {}
    void pollInput(KeySink&) override {}
    void waitInput(KeySink& sink, double timeoutMs) override {
        if (timeoutMs >= 0) {
            clockMs_ += timeoutMs;
            return;
        }
        sink.quitRequested();
    }
    double nowMs() override { return clockMs_; }
    void pause(KeySink&, double durationMs) override { clockMs_ += durationMs; }
    void playTone(KeySink&, int, double durationMs) override { clockMs_ += durationMs; }
    bool isHeadless() const override { return false; }

  private:
    double clockMs_ = 0;
};

std::string keyOfByte(std::uint8_t byte) {
    static const std::vector<std::string_view> known = [] {
        std::vector<std::string_view> list = {
            keys::kEnter, keys::kEsc,  keys::kSpace, keys::kTab,  keys::kBackspace,
            keys::kHome,  keys::kUp,   keys::kPgUp,  keys::kLeft, keys::kRight,
            keys::kEnd,   keys::kDown, keys::kPgDn,  keys::kIns,  keys::kDel};
        for (std::string_view f : keys::kFunctionKeys) list.push_back(f);
        return list;
    }();
    static const std::string_view typed = "0123456789abcdefghijklmnopqrstuvwxyzDQSY?";
    if (byte < known.size()) return std::string(known[byte]);
    byte = static_cast<std::uint8_t>(byte - known.size());
    if (byte < typed.size()) return std::string(1, typed[byte]);
    // Now and then a key no keyboard of the game's makes.
    return std::string(1, static_cast<char>(byte));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string fingerprint = [] {
        std::string why;
        std::optional<std::string> bytes = readSmallFile(kDataDir + "/pirnel.DAT", why);
        if (!bytes) std::abort();
        return fingerprintOf(*bytes);
    }();
    GameRecord record;
    record.dataFingerprint = fingerprint;
    std::size_t at = 0;
    std::size_t times = size > 0 ? data[at++] % 4 : 0;
    for (std::size_t i = 0; i < times && at + 3 <= size; ++i, at += 3) {
        record.timesOfDay.push_back(
            static_cast<int>(((data[at] << 16) | (data[at + 1] << 8) | data[at + 2]) % 86400));
    }
    for (; at < size; ++at) record.keys.push_back(keyOfByte(data[at]));

    MemoryStore store;
    store.text = encodeGameRecord(record, kVersion);
    const std::string kept = *store.text;
    Machine::Options options;
    options.startSecondOfDay = 12 * 3600;
    options.dataDir = kDataDir;
    resetGameState();
    runKeptGame(std::make_unique<ClosingBackend>(), options,
                KeepOptions{.store = &store, .version = kVersion}, runGame);
    installMachine(nullptr);

    if (store.setAsideTexts.size() > 1) std::abort();
    if (store.setAsideTexts.size() == 1 && store.setAsideTexts[0] != kept) std::abort();
    // A record with no key is no game in progress, and is set aside.
    if (record.keys.empty() && store.setAsideTexts.size() != 1) std::abort();
    // A record continued may be written again with the keys the game took.
    if (store.setAsideTexts.empty() && store.text && *store.text != kept) {
        std::string why;
        std::optional<GameRecord> again = decodeGameRecord(*store.text, kVersion, why);
        if (!again || again->dataFingerprint != fingerprint ||
            again->keys.size() > record.keys.size())
            std::abort();
    }
    return 0;
}
