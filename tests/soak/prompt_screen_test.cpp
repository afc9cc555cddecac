// The prompt each trace record names must be the one its screen shows. Only
// here is the screen's text read to tell what a wait is for, independently of
// the game, so that a wait that says the wrong prompt is caught.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "tests/soak/soak_runner.h"
#include "tests/support/game_process.h"
#include "tests/support/prompt_print.h"
#include "tests/support/screen_cells.h"
#include "tests/support/whole_game_scripts.h"

namespace skel {
namespace {

// One wait, as a trace record or the live machine shows it.
struct WaitSeen {
    std::string where;
    std::string prompt;  // the prompt's name, as the record gives it
    bool textMode = false;
    std::function<std::string(int row)> row;  // a row of the screen text, 1..25
};

// What the screen asks for, from its text alone; nothing when it asks for
// none of the game's prompts.
std::optional<Prompt> promptOnScreen(const WaitSeen& wait) {
    auto holds = [&](int row, const char* text) {
        return wait.row(row).find(text) != std::string::npos;
    };
    auto startsAt = [&](int row, int column, const std::string& text) {
        const std::vector<std::string> cells = testing::cellsOf(wait.row(row));
        std::string shown;
        for (std::size_t c = static_cast<std::size_t>(column - 1);
             c < cells.size() && shown.size() < text.size(); ++c) {
            shown += cells[c];
        }
        return shown == text;
    };
    // The questions of a turn stand on the message line over the table.
    if (holds(25, "Do you really want to quit (Y/N)?")) return Prompt::Quit;
    if (holds(25, "Set delay (1-9):")) return Prompt::Delay;
    if (wait.textMode) {
        for (int row = 1; row <= 25; ++row) {
            if (holds(row, "Your Choice?")) return Prompt::Menu;
        }
        return std::nullopt;
    }
    if (holds(1, " SKELVANDRIUM RULES ") || holds(25, " Hit any key to continue ")) {
        return Prompt::Rules;
    }
    if (holds(1, " HELP SCREEN ")) return Prompt::Help;
    if (holds(25, "[Hit any key to continue]") || holds(25, "[HIT ANY KEY TO CONTINUE]")) {
        return Prompt::Continue;
    }
    if (holds(18, "Hit any key for another round")) return Prompt::AnotherRound;
    if (startsAt(19, 27, "CHANGE") && startsAt(20, 27, "SUIT")) return Prompt::Suit;
    if (startsAt(19, 27, "YOUR") && startsAt(20, 27, "PLAY")) return Prompt::Turn;
    return std::nullopt;
}

using WaitCheck = std::function<void(const WaitSeen&)>;

struct Source {
    const char* name;
    std::function<void(const WaitCheck&)> play;

    friend void PrintTo(const Source& source, std::ostream* out) { *out << source.name; }
};

void playBinary(const std::string& name, const std::string& keys, const std::string& time,
                const WaitCheck& check) {
    const testing::GameRun run = testing::playHeadless(keys, time);
    ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
    ASSERT_FALSE(run.trace.empty()) << name;
    for (const nlohmann::json& record : run.trace) {
        const auto screen = record.at("screen").get<std::vector<std::string>>();
        check({name + " at " + time + ", record " + record.at("n").dump() + " (key " +
                   record.at("key").dump() + ")",
               record.at("prompt").get<std::string>(), record.at("mode") == "text",
               [&](int row) { return screen.at(static_cast<std::size_t>(row - 1)); }});
    }
}

void wholeGames(const WaitCheck& check) {
    for (const testing::WholeGameScript& script : testing::wholeGameScripts()) {
        playBinary(script.name, script.keys(), script.time, check);
    }
}

// Every rules page, a wrong key at the menu, then a turn's help screen, the
// delay, the sound and both answers to the quit question.
void menuAndRules(const WaitCheck& check) {
    playBinary("menu and rules", "1 x x x Enter 7 2 h x p 3 s q n Q y 1 x", "12:00:00", check);
}

// A few dozen random scripts of the soak, one game each, played in-process:
// each wait is read from the machine as its trace record would be made.
void randomSoak(const WaitCheck& check) {
    soak::SoakOptions options;
    options.seed = 11;
    options.runs = 30;
    options.games = 1000;
    options.maxGamesPerRun = 1;
    options.hostProgram = false;
    options.dataDir = SKEL_BINARY_DIR "/data";
    long waits = 0;
    std::set<Prompt> seen;
    options.atEveryWait = [&] {
        const Machine& m = machine();
        seen.insert(m.prompt());
        check({"soak seed 11, wait " + std::to_string(++waits), std::string(promptName(m.prompt())),
               m.screen().mode() == ScreenMode::Text,
               [&](int row) { return m.screen().rowAsText(row); }});
    };
    soak::SoakRunner runner(options);
    auto failure = runner.run();
    EXPECT_FALSE(failure.has_value()) << (failure ? failure->what : "");
    EXPECT_EQ(runner.totals().runs, 30);
    EXPECT_EQ(seen.size(), 9u) << "the scripts did not meet every prompt";
}

class PromptOnScreen : public ::testing::TestWithParam<Source> {};

TEST_P(PromptOnScreen, EveryWaitNamesThePromptItsScreenShows) {
    long checked = 0;
    int wrong = 0;
    GetParam().play([&](const WaitSeen& wait) {
        ++checked;
        const std::optional<Prompt> shown = promptOnScreen(wait);
        if (promptFromName(wait.prompt) == shown || ++wrong > 3) return;
        std::string screen;
        for (int row = 1; row <= 25; ++row) screen += "|" + wait.row(row) + "|\n";
        ADD_FAILURE() << wait.where << ": the prompt is \"" << wait.prompt
                      << "\", the screen shows "
                      << (shown ? std::string(promptName(*shown)) : "no prompt") << ":\n"
                      << screen;
    });
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Traces, PromptOnScreen,
                         ::testing::Values(Source{"WholeGames", wholeGames},
                                           Source{"MenuAndRules", menuAndRules},
                                           Source{"RandomSoak", randomSoak}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace skel
