#pragma once

// Runs the game binary as a separate process, the way the harness's users do,
// and reads back what it wrote.

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace skel::testing {

struct GameRun {
    int exitCode = -1;
    std::string out;                    // standard output
    std::string err;                    // standard error
    std::vector<nlohmann::json> trace;  // one record a line
    std::vector<std::string> screen;    // the last screen, 25 lines
};

inline std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Runs the game with the arguments (each one word), writing its trace and
// last screen where this reads them unless the arguments name those outputs
// themselves; env is put before the command (e.g. "PATH=...").
inline GameRun runGame(const std::vector<std::string>& args, const std::string& env = "") {
    namespace fs = std::filesystem;
    static int serial = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("skel-run-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(dir);
    fs::path trace = dir / "trace.jsonl";
    fs::path screen = dir / "screen.txt";
    fs::path out = dir / "out.txt";
    fs::path err = dir / "err.txt";
    // An output the arguments name themselves is theirs: an option may be
    // given once only.
    auto named = [&](const char* option) {
        return std::find(args.begin(), args.end(), option) != args.end();
    };
    std::string command = env + " " + shellQuote(SKEL_GAME_BINARY);
    if (!named("--trace")) command += " --trace " + shellQuote(trace.string());
    if (!named("--screen-text")) command += " --screen-text " + shellQuote(screen.string());
    for (const std::string& arg : args) command += " " + shellQuote(arg);
    command += " </dev/null >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string());
    int status = std::system(command.c_str());
    GameRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWhole(out);
    run.err = readWhole(err);
    std::istringstream lines(readWhole(trace));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    }
    std::istringstream screenLines(readWhole(screen));
    for (std::string line; std::getline(screenLines, line);) run.screen.push_back(line);
    fs::remove_all(dir);
    return run;
}

// A headless run at a fixed time of day with a key script.
inline GameRun playHeadless(const std::string& keys, const std::string& time = "12:00:00") {
    return runGame({"--headless", "--time", time, "--keys", keys});
}

}  // namespace skel::testing
