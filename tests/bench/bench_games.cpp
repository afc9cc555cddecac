// Prints how fast the headless engine plays whole games, and how long a
// whole game's trace is. Not a test: it measures, it does not judge.
//
//   bench_games [seconds] [game-binary]
//
// 1. In-process: the engine on a headless machine whose keys come from a
//    simple player reading the game state (first playable card, most held
//    suit after an eight), games back to back for the given time, half of it
//    with the spoken description following the games; and the ratio of the
//    two rates.
// 2. The game binary, headless, with a key script that needs no state; once
//    with a trace, to count the records of each game, once without.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "comforts/narration.h"
#include "display/hand.h"
#include "engine/game_flow.h"
#include "engine/rules.h"
#include "pc/backend.h"
#include "pc/font.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "screens/startup.h"
#include "state/game_state.h"
#include "tests/support/headless_machine.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whether a text cell of the graphics screen shows the character.
bool cellShows(int row, int column, char c) {
    const auto& pixels = skel::machine().screen().pixels();
    const skel::GlyphRows& glyph = skel::fontGlyph(static_cast<unsigned char>(c));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            int colour =
                pixels[static_cast<std::size_t>(((row - 1) * 8 + y) * 320 + (column - 1) * 8 + x)];
            bool ink = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
            if (colour != (ink ? 3 : 0)) return false;
        }
    }
    return true;
}

bool playable(int id) {
    using skel::gs;
    return gs.cardValue[id] == skel::kWildValue ||
           skel::matchesTop(skel::CardFace{gs.cardValue[id], gs.cardSuit[id]},
                            gs.cardValue[gs.topCard], gs.suitToMatch);
}

// The simple player: lays the first card that matches, an eight only when
// nothing else does, draws otherwise; after an eight names the suit it holds
// most; answers every other screen with Enter.
std::string nextKey() {
    using skel::gs;
    const std::string right{skel::keys::kRight};
    if (skel::machine().screen().mode() != skel::ScreenMode::Graphics) return "\r";
    if (cellShows(19, 27, 'Y') && cellShows(20, 27, 'P')) {
        int target = 0;
        for (int p = 1; p <= gs.playerCount && target == 0; ++p) {
            if (gs.cardValue[gs.playerHand[p]] != 8 && playable(gs.playerHand[p])) target = p;
        }
        for (int p = 1; p <= gs.playerCount && target == 0; ++p) {
            if (playable(gs.playerHand[p])) target = p;
        }
        if (target == 0) return "d";
        int position = skel::handPositionUnderCursor(gs.cursorX, gs.cursorY);
        return position == target ? "\r" : right;
    }
    if (cellShows(19, 27, 'C') && cellShows(20, 27, 'S')) {
        int counts[5] = {};
        for (int p = 1; p <= gs.playerCount + 1; ++p) {
            if (p != gs.handPos) ++counts[skel::suitNumber(gs.cardSuit[gs.playerHand[p]])];
        }
        int best = 1;
        for (int suit = 2; suit <= 4; ++suit) {
            if (counts[suit] > counts[best]) best = suit;
        }
        return skel::suitNumber(gs.suitToMatch) == best ? "\r" : right;
    }
    return "\r";
}

class PlayerBackend final : public skel::Backend {
  public:
    long waits = 0;

    void present(const skel::Screen&) override {}
    void pollInput(skel::KeySink&) override {}
    void waitInput(skel::KeySink& sink, double) override {
        ++waits;
        sink.keyTyped(nextKey());
    }
    double nowMs() override { return clockMs_; }
    void pause(skel::KeySink&, double durationMs) override { clockMs_ += durationMs; }
    void playTone(skel::KeySink&, int, double durationMs) override { clockMs_ += durationMs; }
    bool isHeadless() const override { return false; }

  private:
    double clockMs_ = 0;
};

struct Played {
    int games = 0;
    double seconds = 0;
    long waits = 0;
    int won = 0;
    int lost = 0;
};

// Games back to back for the given time on a new machine, with or without
// the spoken description following them.
Played playFor(double seconds, bool narrated) {
    auto backend = std::make_unique<PlayerBackend>();
    PlayerBackend& player = *backend;
    skel::testing::TestMachine().installOn(std::move(backend));
    skel::installGameEvents(nullptr);
    skel::wireRun(skel::machine(), {.narration = narrated, .pointerKeys = false, .padKeys = false});
    skel::startUp();
    Played played;
    auto start = Clock::now();
    while (secondsSince(start) < seconds) {
        skel::playGame();
        ++played.games;
        if (skel::gs.computerTotal > skel::gs.playerTotal) ++played.won;
        if (skel::gs.playerTotal > skel::gs.computerTotal) ++played.lost;
    }
    played.seconds = secondsSince(start);
    played.waits = player.waits;
    skel::installGameEvents(nullptr);
    return played;
}

void printPlayed(const char* what, const Played& p) {
    std::printf(
        "%s: %d games in %.2f s = %.1f games/s; %.1f key waits a game "
        "(the player won %d, lost %d)\n",
        what, p.games, p.seconds, p.games / p.seconds, static_cast<double>(p.waits) / p.games,
        p.won, p.lost);
}

// The time is shared by slices with and without the narration, alternated
// (each pair starting with the other kind than the pair before), so that
// both see the same load; the ratio is the median of the pairs'.
void benchInProcess(double seconds) {
    constexpr int kPairs = 7;
    Played plain;
    Played narrated;
    std::vector<double> ratios;
    for (int pair = 0; pair < kPairs; ++pair) {
        Played slice[2];
        bool narratedFirst = pair % 2 == 1;
        slice[narratedFirst ? 1 : 0] = playFor(seconds / (2 * kPairs), narratedFirst);
        slice[narratedFirst ? 0 : 1] = playFor(seconds / (2 * kPairs), !narratedFirst);
        for (int kind = 0; kind < 2; ++kind) {
            Played& total = kind == 0 ? plain : narrated;
            total.games += slice[kind].games;
            total.seconds += slice[kind].seconds;
            total.waits += slice[kind].waits;
            total.won += slice[kind].won;
            total.lost += slice[kind].lost;
        }
        ratios.push_back((slice[1].games / slice[1].seconds) / (slice[0].games / slice[0].seconds));
    }
    printPlayed("in-process", plain);
    printPlayed("narrated in-process", narrated);
    std::sort(ratios.begin(), ratios.end());
    std::printf("narrated rate / plain rate: x%.2f, median of %d alternated pairs (x%.2f..x%.2f)\n",
                ratios[kPairs / 2], kPairs, ratios.front(), ratios.back());
}

std::string stateFreeScript(int bursts) {
    const char* cycle[] = {"Enter", "d", "Right", "2"};
    std::string script = "2";
    for (int i = 1; i < bursts; ++i) script += std::string(" ") + cycle[i % 4];
    return script;
}

double runBinary(const std::string& binary, const std::string& scriptFile,
                 const std::string& extra) {
    std::string command = "'" + binary + "' --headless --time 12:00:00 --keys-file '" + scriptFile +
                          "' " + extra + " >/dev/null 2>&1";
    auto start = Clock::now();
    int status = std::system(command.c_str());
    double elapsed = secondsSince(start);
    if (status != 0) std::printf("  (the run returned %d)\n", status);
    return elapsed;
}

void benchBinary(const std::string& binary) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("skel-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string scriptFile = (dir / "keys.txt").string();
    const std::string traceFile = (dir / "trace.jsonl").string();
    const int bursts = 4000;
    std::ofstream(scriptFile) << stateFreeScript(bursts) << "\n";

    double withTrace = runBinary(binary, scriptFile, "--trace '" + traceFile + "'");
    // A game runs from the record whose key starts it at the menu to the
    // record of its result screen, whose key ends it.
    std::vector<long> lengths;
    long gameStart = 0;
    bool inGame = false;
    std::ifstream trace(traceFile);
    long records = 0;
    for (std::string line; std::getline(trace, line);) {
        ++records;
        nlohmann::json record = nlohmann::json::parse(line);
        long n = record["n"];
        bool menu = record["mode"] == "text";
        if (!inGame && menu && record["key"] == "2") {
            inGame = true;
            gameStart = n;
        } else if (inGame && !menu) {
            for (const auto& row : record["screen"]) {
                if (row.get<std::string>().find("[HIT ANY KEY TO CONTINUE]") != std::string::npos) {
                    lengths.push_back(n - gameStart + 1);
                    inGame = false;
                    break;
                }
            }
        }
    }
    double withoutTrace = runBinary(binary, scriptFile, "");
    fs::remove_all(dir);

    long total = 0;
    for (long length : lengths) total += length;
    std::printf(
        "binary, script \"2 (Enter d Right 2)...\" of %d keys: %zu whole games, "
        "%ld trace records\n",
        bursts, lengths.size(), records);
    if (lengths.empty()) return;
    std::printf("  one whole game's trace: %ld records (the first game); %.1f on average\n",
                lengths.front(), static_cast<double>(total) / static_cast<double>(lengths.size()));
    std::printf("  without a trace: %.3f s = %.1f games/s (process start included)\n", withoutTrace,
                static_cast<double>(lengths.size()) / withoutTrace);
    std::printf("  with a trace:    %.3f s = %.1f games/s, %.2f ms a record\n", withTrace,
                static_cast<double>(lengths.size()) / withTrace,
                1000.0 * withTrace / static_cast<double>(records));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
        std::string binary = argc > 2 ? argv[2] : SKEL_GAME_BINARY;
        benchInProcess(seconds);
        benchBinary(binary);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_games: %s\n", e.what());
        return 1;
    }
    return 0;
}
