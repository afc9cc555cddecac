// Plays the program in-process from random key scripts and checks the game
// state's invariants at every wait; see tests/soak/soak_runner.h.
//
//   soak_keys [--games N] [--seed S] [--from RUN] [--runs K] [--max-waits N]
//             [--verify K] [--binary PATH] [--watchdog SECONDS]
//             [--emit-script FILE]
//
// --verify K plays the first K runs that end with their script used up
// through the binary too and compares its last trace record with the
// in-process one. --emit-script FILE plays N games in one run and writes its
// script (for long runs of the binary); it prints the run's --time.
// Exits 1 at the first broken invariant, printing the command that replays
// the run through the binary up to that wait.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/soak/soak_runner.h"

namespace {

namespace fs = std::filesystem;
using skel::soak::RunRecord;

std::optional<long> number(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 18) {
        return std::nullopt;
    }
    return std::stol(text);
}

// The first field in which two trace records differ, or "".
std::string firstDifference(const nlohmann::json& want, const nlohmann::json& got,
                            const std::string& path) {
    if (want.is_object() && got.is_object()) {
        for (const auto& [key, value] : want.items()) {
            if (!got.contains(key)) return path + key + " (missing)";
            std::string inner = firstDifference(value, got.at(key), path + key + ".");
            if (!inner.empty()) return inner;
        }
        return "";
    }
    return want == got ? "" : path.substr(0, path.size() - 1);
}

// Plays a run's script through the binary; "" when its last record is the
// in-process one.
std::string verifyThroughBinary(const std::string& binary, const std::string& dataDir,
                                const RunRecord& record) {
    const fs::path dir = fs::temp_directory_path() / ("skel-soak-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path keys = dir / "keys.txt";
    const fs::path trace = dir / "trace.jsonl";
    std::ofstream(keys) << skel::soak::scriptText(record.script) << "\n";
    const std::string command = skel::soak::shellQuoted(binary) + " --headless --time " +
                                skel::soak::clockText(record.startSecondOfDay) + " --data-dir " +
                                skel::soak::shellQuoted(dataDir) + " --keys-file " +
                                skel::soak::shellQuoted(keys.string()) + " --trace " +
                                skel::soak::shellQuoted(trace.string()) + " </dev/null >/dev/null";
    const int status = std::system(command.c_str());
    std::string last;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) last = line;
    fs::remove_all(dir);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the binary ended with status " + std::to_string(status);
    }
    nlohmann::json want = nlohmann::json::parse(record.lastRecord);
    nlohmann::json got = nlohmann::json::parse(last, nullptr, false);
    if (got.is_discarded()) return "the binary's last trace record is not JSON";
    std::string field = firstDifference(want, got, "");
    return field.empty() ? "" : "the binary's last record differs in " + field;
}

int usage(const std::string& what) {
    std::cerr << "soak_keys: " << what << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    skel::soak::SoakOptions options;
    options.dataDir = SKEL_DATA_DIR;
    options.binary = SKEL_GAME_BINARY;
    long verify = 0;
    std::string emitFile;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) return usage("option " + option + " wants a value");
        const std::string& value = args[++i];
        if (option == "--binary") {
            options.binary = value;
            continue;
        }
        if (option == "--emit-script") {
            emitFile = value;
            continue;
        }
        std::optional<long> n = number(value);
        if (!n) return usage("bad value for " + option + ": " + value);
        if (option == "--games") {
            options.games = *n;
        } else if (option == "--seed") {
            options.seed = static_cast<std::uint64_t>(*n);
        } else if (option == "--from") {
            options.firstRun = *n;
        } else if (option == "--runs") {
            options.runs = *n;
        } else if (option == "--max-waits") {
            options.maxWaitsPerGame = *n;
        } else if (option == "--verify") {
            verify = *n;
        } else if (option == "--watchdog") {
            options.watchdogSeconds = static_cast<int>(*n);
        } else {
            return usage("unknown option " + option);
        }
    }
    if (!emitFile.empty()) {
        options.runs = 1;
        options.allGamesInOneRun = true;
        options.hostProgram = false;
    }
    options.keepLastRecords = verify > 0;

    skel::soak::SoakRunner runner(options);
    long verified = 0;
    std::string mismatch;
    const auto start = std::chrono::steady_clock::now();
    long nextReport = 2000;
    auto failure = runner.run([&](const RunRecord& record) {
        if (!emitFile.empty()) {
            std::ofstream(emitFile) << skel::soak::scriptText(record.script) << "\n";
            std::cout << skel::soak::clockText(record.startSecondOfDay) << "\n";
        }
        if (verified < verify && mismatch.empty() && !record.endedByHostProgram) {
            ++verified;
            std::string fault = verifyThroughBinary(options.binary, options.dataDir, record);
            if (!fault.empty()) {
                mismatch = "run " + std::to_string(record.run) + ": " + fault + "\n  " +
                           options.binary + " --headless --time " +
                           skel::soak::clockText(record.startSecondOfDay) + " --trace - --keys " +
                           skel::soak::shellQuoted(skel::soak::scriptText(record.script));
            }
        }
        const skel::soak::SoakTotals& now = runner.totals();
        if (now.games >= nextReport) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "soak: %ld games, %ld waits, %ld bursts, %ld keys, %.0f s\n",
                         now.games, now.waits, now.bursts, now.keys, elapsed);
            nextReport += 2000;
        }
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const skel::soak::SoakTotals& t = runner.totals();
    std::FILE* out = emitFile.empty() ? stdout : stderr;
    std::fprintf(
        out,
        "soak: seed %llu, %ld runs, %ld games (%ld to their result, %ld quit), %ld rounds; "
        "%ld waits, %ld bursts (%ld of several keys), %ld keys; rules read %ld times, host "
        "program chosen %ld times; longest game %ld waits, largest hand %d cards; %.1f s, "
        "%.0f games/s\n",
        static_cast<unsigned long long>(options.seed), t.runs, t.games, t.gamesToResult,
        t.gamesQuit, t.rounds, t.waits, t.bursts, t.typedAhead, t.keys, t.rulesRead,
        t.hostProgramStarts, t.longestGameWaits, t.largestHand, seconds,
        seconds > 0 ? static_cast<double>(t.games) / seconds : 0.0);
    if (verify > 0)
        std::fprintf(out, "soak: %ld runs replayed through %s\n", verified, options.binary.c_str());
    if (failure) {
        std::fprintf(stderr,
                     "soak: FAILED in run %ld at its wait %ld: %s\n"
                     "  replay in-process: soak_keys --seed %llu --from %ld --runs 1\n"
                     "  replay the binary up to that wait (its last trace record):\n  %s\n",
                     failure->run, failure->wait, failure->what.c_str(),
                     static_cast<unsigned long long>(options.seed), failure->run,
                     skel::soak::replayCommand(options.binary, *failure).c_str());
        return 1;
    }
    if (!mismatch.empty()) {
        std::fprintf(stderr, "soak: FAILED: %s\n", mismatch.c_str());
        return 1;
    }
    return 0;
}
