// The dialogs as the player's turn opens them in a headless game: row 25 of
// the table, the settings, and where the run stands afterwards.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/screens/screen_texts.h"
#include "tests/support/case_name.h"
#include "tests/support/game_process.h"

namespace skel::shelltest {
namespace {

using skel::testing::playHeadless;

// Rows are compared over all 40 columns, so trailing blanks count.
const std::string kBlankRow(40, ' ');

// The number shown is the delay setting divided by 500: 2000 appears as 4 and 4500 as 9.
std::string delayQuestion(int shown) {
    return padded(std::string(9, ' ') + "Set delay (1-9): " + std::to_string(shown) + " ", 40);
}

const std::string kQuitQuestion = padded("   Do you really want to quit (Y/N)? ", 40);

// One script and what must hold once its keys are used up. Each script starts with the 2 that
// leaves the menu for a game. Keys joined by + arrive together in one burst, while a space
// separates keys that are taken at separate waits.
struct DialogCase {
    const char* name;
    const char* script;
    std::string row25;
    // "graphics" while the game is still on, "text" once a confirmed quit has brought back the
    // menu.
    const char* mode;
    int delaySetting;
    // 1 is on and -1 is off.
    int soundSetting;
    const char* lastKey;  // nullptr: not checked

    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }
};

// The two questions treat waiting keys differently. In "2 p+3+s" the 3 answers the delay question,
// giving 3 * 500 = 1500, and the s stays for the turn and switches the sound off. In "2 q+y" the y
// is dropped and the quit question keeps waiting. After a yes the last key reads "Q", even if a
// small q asked.
const DialogCase kDialogCases[] = {
    {"first S turns sound off", "2 s", padded("Sound Off", 40), "graphics", 2000, -1, nullptr},
    {"second S turns it on", "2 s S", padded("Sound On", 40), "graphics", 2000, 1, nullptr},
    {"delay question at start-up values", "2 p", delayQuestion(4), "graphics", 2000, 1, nullptr},
    {"delay question clears the sound text", "2 s p", delayQuestion(4), "graphics", 2000, -1,
     nullptr},
    {"9 sets 4500 and closes the question", "2 p 9", kBlankRow, "graphics", 4500, 1, nullptr},
    {"the next question shows 9", "2 p 9 P", delayQuestion(9), "graphics", 4500, 1, nullptr},
    {"1 sets 500", "2 p 1 p", delayQuestion(1), "graphics", 500, 1, nullptr},
    {"0 leaves the delay", "2 p 0 p", delayQuestion(4), "graphics", 2000, 1, nullptr},
    {"a letter leaves the delay", "2 p k", kBlankRow, "graphics", 2000, 1, nullptr},
    {"an arrow leaves the delay", "2 p Right", kBlankRow, "graphics", 2000, 1, nullptr},
    {"Enter leaves the delay", "2 P Enter", kBlankRow, "graphics", 2000, 1, nullptr},
    {"a key waiting at the question answers it", "2 p+9", kBlankRow, "graphics", 4500, 1, nullptr},
    {"a second waiting key goes to the turn", "2 p+3+s", padded("Sound Off", 40), "graphics", 1500,
     -1, nullptr},
    {"quit question", "2 q", kQuitQuestion, "graphics", 2000, 1, nullptr},
    {"quit question clears the sound text", "2 s q", kQuitQuestion, "graphics", 2000, -1, nullptr},
    {"quit question ignores other keys", "2 q Enter Q x Left Esc", kQuitQuestion, "graphics", 2000,
     1, "Esc"},
    {"a y typed with the Q is discarded", "2 q+y", kQuitQuestion, "graphics", 2000, 1, nullptr},
    {"all keys typed with the Q are discarded", "2 Q+Y+y+n", kQuitQuestion, "graphics", 2000, 1,
     nullptr},
    {"n goes back to the turn", "2 q n", kBlankRow, "graphics", 2000, 1, nullptr},
    {"N goes back to the turn", "2 Q N", kBlankRow, "graphics", 2000, 1, nullptr},
    {"n after discarded keys", "2 q+y n", kBlankRow, "graphics", 2000, 1, nullptr},
    {"the turn goes on after no", "2 q n s", padded("Sound Off", 40), "graphics", 2000, -1,
     nullptr},
    {"y ends the game", "2 q y", kBlankRow, "text", 2000, 1, "Q"},
    {"Y ends the game", "2 Q Y", kBlankRow, "text", 2000, 1, "Q"},
    {"settings outlive the game", "2 s p 7 q y", kBlankRow, "text", 3500, -1, "Q"},
};

class DialogRun : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogRun, MessageLineSettingsAndWhereTheRunStands) {
    const DialogCase& c = GetParam();
    auto run = playHeadless(c.script);
    // A run that ended in another way stops the test here, before its last record is read.
    ASSERT_TRUE(ranToScriptEnd(run));
    // Rows are indexed from 0, so 24 is row 25.
    EXPECT_EQ(run.screen[24], c.row25);
    EXPECT_EQ(run.trace.back().at("mode"), c.mode);
    const auto& state = finalState(run);
    EXPECT_EQ(state.at("delaySetting"), c.delaySetting);
    EXPECT_EQ(state.at("soundSetting"), c.soundSetting);
    if (c.lastKey != nullptr) {
        EXPECT_EQ(state.at("lastKey"), c.lastKey);
    }
    // No key of a dialog reached the turn: the hand and cursor are as dealt.
    EXPECT_EQ(state.at("playerCount"), 7);
    EXPECT_EQ(cursorPosition(state), 1);
    // The first record holds the menu as it stood when the 2 was taken, so the menu after a quit
    // must match it in every row, not just in row 25.
    if (std::string(c.mode) == "text") {
        expectScreen(run.screen, screenOf(run.trace.front()), c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(DialogsInAGame, DialogRun, ::testing::ValuesIn(kDialogCases),
                         testing::CaseNamed{});

// The first card of the dealt hand that the rules refuse, 0 if none.
int refusedPosition(const nlohmann::json& state) {
    // Positions count from 1, which leaves 0 free to mean that no card is refused.
    int count = state.at("playerCount").get<int>();
    for (int pos = 1; pos <= count; ++pos) {
        if (!mayLay(state, pos)) return pos;
    }
    return 0;
}

// Each press ends in a space so that another key can follow directly. A count of 0 gives an empty
// string.
std::string rightPresses(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += "Right ";
    return keys;
}

// The sound keys also end in a space, or are empty, because the card keys are appended to them
// without a separator.
struct SoundCase {
    const char* name;
    const char* soundKeys;
    bool tones;
};

// A refused card is the turn's own tone; whether it sounds follows the
// setting that S toggles.
TEST(DialogsInAGame, SoundSettingDecidesWhetherTonesPlay) {
    // This run only serves to find a card. The later runs walk to the same position, so the test
    // relies on every run dealing the same hand.
    auto dealt = playHeadless("2");
    ASSERT_TRUE(ranToScriptEnd(dealt));
    int refused = refusedPosition(finalState(dealt));
    ASSERT_GT(refused, 0) << "the deal at this time of day has no card to refuse";
    // The cursor starts on card 1, so a refused card 3 takes two presses: "Right Right Enter".
    const std::string toCard = rightPresses(refused - 1) + "Enter";

    // The sound starts on, so an odd number of toggles leaves it off. The case of the letter makes
    // no difference.
    const SoundCase cases[] = {
        {"sound as started", "", true},
        {"after s", "s ", false},
        {"after s and S", "s S ", true},
        {"after three toggles", "S s S ", false},
    };
    using Tones = std::vector<std::pair<int, int>>;
    // Vectors compare element by element, so the order of the two tones matters as well as their
    // values.
    const Tones refusal = {{750, 5}, {500, 10}};
    for (const SoundCase& c : cases) {
        // The sound keys come before the card keys because the setting has to be in place when the
        // card is refused.
        auto run = playHeadless(std::string("2 ") + c.soundKeys + toCard);
        ASSERT_TRUE(ranToScriptEnd(run)) << c.name;
        EXPECT_EQ(run.screen[24], padded("Invalid card to lay down", 40)) << c.name;
        // With the sound off the list must be empty although the message is still shown, so the
        // setting silences the refusal without changing it.
        EXPECT_EQ(tonesAfter(run, 0), c.tones ? refusal : Tones{}) << c.name;
    }

    // The sound text blanks the first 25 columns, so nothing of the longer
    // refusal message stays behind it.
    auto run = playHeadless("2 " + toCard + " s");
    ASSERT_TRUE(ranToScriptEnd(run));
    // "Sound Off" covers 9 columns and the refusal message 24, so without the blanking "ard to lay
    // down" would remain in columns 10 to 24.
    EXPECT_EQ(run.screen[24], padded("Sound Off", 40));
}

}  // namespace
}  // namespace skel::shelltest
