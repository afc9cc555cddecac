// A pad's buttons become the keys a player would type at the prompt shown.
// Every button is read at every prompt; the keys are then played in a game,
// where they must do what the button means. The directions at the delay
// question type nothing: they step the digit shown (delay_dial_test).

#include "comforts/pad_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pc/key_script.h"
#include "tests/support/case_name.h"
#include "tests/support/game_process.h"
#include "tests/support/key_names.h"

namespace skel {
namespace {

constexpr std::array<PadButton, 10> kButtons = {
    PadButton::A,     PadButton::B,  PadButton::X,    PadButton::Y,    PadButton::Back,
    PadButton::Start, PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right};
constexpr std::array<const char*, 10> kButtonNames = {"A",     "B",  "X",    "Y",    "Back",
                                                      "Start", "Up", "Down", "Left", "Right"};

using testing::scriptOf;

struct PromptCase {
    const char* name;
    Prompt prompt;
    int delayDigit;
    // The keys of A, B, X, Y, Back, Start, Up, Down, Left, Right, as key
    // scripts; "" for none.
    std::array<const char*, 10> want;
};

class PadKeysTable : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PadKeysTable, EveryButtonGivesItsKeys) {
    const PromptCase& c = GetParam();
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        EXPECT_EQ(scriptOf(keysForPad(c.prompt, PadView{c.delayDigit}, kButtons[i])), c.want[i])
            << "button " << kButtonNames[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, PadKeysTable,
    ::testing::Values(
        PromptCase{"menu", Prompt::Menu, 4, {"2", "1", "", "", "", "", "", "", "", ""}},
        PromptCase{
            "turn", Prompt::Turn, 4, {"Enter", "H", "D", "S", "P", "Q", "", "", "Left", "Right"}},
        PromptCase{
            "suit choice", Prompt::Suit, 4, {"Enter", "", "", "", "", "", "", "", "Left", "Right"}},
        PromptCase{"quit question", Prompt::Quit, 4, {"Y", "N", "", "", "", "", "", "", "", ""}},
        PromptCase{
            "delay question at 4", Prompt::Delay, 4, {"4", "4", "", "", "", "", "", "", "", ""}},
        PromptCase{
            "delay question at 1", Prompt::Delay, 1, {"1", "1", "", "", "", "", "", "", "", ""}},
        PromptCase{
            "delay question at 9", Prompt::Delay, 9, {"9", "9", "", "", "", "", "", "", "", ""}},
        PromptCase{"rules page",
                   Prompt::Rules,
                   4,
                   {"Space", "Space", "Space", "Space", "Space", "Space", "", "", "", ""}},
        PromptCase{"help screen",
                   Prompt::Help,
                   4,
                   {"Space", "Space", "Space", "Space", "Space", "Space", "", "", "", ""}},
        PromptCase{"hit any key",
                   Prompt::Continue,
                   4,
                   {"Space", "Space", "Space", "Space", "Space", "Space", "", "", "", ""}},
        PromptCase{"another round",
                   Prompt::AnotherRound,
                   4,
                   {"Space", "Space", "Space", "Space", "Space", "Q", "", "", "", ""}},
        PromptCase{
            "before the first wait", Prompt::None, 4, {"", "", "", "", "", "", "", "", "", ""}}),
    testing::CaseNamed{});

// Where a headless run of the keys waits and the delay it has set.
struct Waiting {
    Prompt prompt = Prompt::None;
    int delayDigit = 0;
    std::vector<std::string> screen;
};

Waiting waitingAfter(const std::string& keys) {
    testing::GameRun run = testing::playHeadless(keys);
    const nlohmann::json& last = run.trace.back();
    return Waiting{promptFromName(last.at("prompt").get<std::string>()).value_or(Prompt::None),
                   last.at("state").at("delaySetting").get<int>() / 500, run.screen};
}

struct PlayCase {
    const char* name;
    std::vector<PadButton> presses;  // from the start of a game at 12:00:00
    const char* keys;                // what a keyboard player types for them
    Prompt endsAt;
    int delayDigit = 4;  // the setting at the end
};

class PadKeysInAGame : public ::testing::TestWithParam<PlayCase> {};

// Each press is turned into keys against the prompt the game has reached
// after the keys of the presses before it, as the machine does.
TEST_P(PadKeysInAGame, PressesPlayAsTheirKeys) {
    const PlayCase& c = GetParam();
    std::string played;
    Waiting waiting = waitingAfter("");
    for (PadButton button : c.presses) {
        std::string keys =
            scriptOf(keysForPad(waiting.prompt, PadView{waiting.delayDigit}, button));
        if (!keys.empty()) played += (played.empty() ? "" : " ") + keys;
        waiting = waitingAfter(played);
    }
    EXPECT_EQ(played, c.keys);
    EXPECT_EQ(waiting.prompt, c.endsAt) << promptName(waiting.prompt);
    EXPECT_EQ(waiting.delayDigit, c.delayDigit);
}

using B = PadButton;
INSTANTIATE_TEST_SUITE_P(
    Games, PadKeysInAGame,
    ::testing::Values(
        PlayCase{"a lay and a draw", {B::A, B::Right, B::A, B::X}, "2 Right Enter D", Prompt::Turn},
        PlayCase{"B in a turn opens the help, it never draws",
                 {B::A, B::B, B::B},
                 "2 H Space",
                 Prompt::Turn},
        PlayCase{
            "the rules and back", {B::B, B::A, B::Start, B::Left}, "1 Space Space", Prompt::Rules},
        // The directions at the delay question step the digit shown, which
        // this table leaves out: delay_dial_test plays them.
        PlayCase{"help, sound and the delay as it is",
                 {B::A, B::B, B::A, B::Y, B::Back, B::A},
                 "2 H Space S P 4",
                 Prompt::Turn,
                 4},
        PlayCase{"quit asked, refused, then taken",
                 {B::A, B::Start, B::X, B::B, B::Start, B::A},
                 "2 Q N Q Y",
                 Prompt::Menu}),
    testing::CaseNamed{});

}  // namespace
}  // namespace skel
