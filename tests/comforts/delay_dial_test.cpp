// At the delay question the wheel and the pad's directions step the digit
// shown without answering; A, B, a click or Enter takes the digit shown. Each
// case plays from start-up on the run's real wiring, one input a wait, and
// looks at the keys the game took, the delay it set and what the window and
// the page are told to show over the picture at each wait.

#include "comforts/delay_dial.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/run_game.h"
#include "comforts/key_caps.h"
#include "engine/game_events.h"
#include "engine/pause.h"
#include "engine/shell_hooks.h"
#include "pc/machine.h"
#include "screens/dialogs.h"
#include "screens/startup.h"
#include "state/game_state.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_backend.h"
#include "tests/support/headless_machine.h"
#include "tests/support/key_names.h"

namespace skel {
namespace {

// What the player does at one wait: a key typed, a pad's button, a pointer
// event.
using Input = std::variant<std::string, PadButton, PointerEvent>;

// Gives one input at each wait and notes, before it, the digit the window
// and the page are told to show over the picture ("-" for none).
class Player final : public testing::FakeBackend {
  public:
    explicit Player(std::vector<Input> inputs) : inputs_(std::move(inputs)) {}
    void waitInput(KeySink& sink, double timeoutMs) override {
        if (timeoutMs >= 0) return FakeBackend::waitInput(sink, timeoutMs);
        std::optional<ShownChoice> shown = currentPromptCaps(machine().prompt()).shown;
        shownAtWaits += (shownAtWaits.empty() ? "" : " ") + (shown ? shown->text : "-");
        if (shown) lastArea = shown->area;
        if (next_ == inputs_.size()) throw testing::OutOfKeys{};
        const Input& input = inputs_[next_++];
        if (const auto* key = std::get_if<std::string>(&input)) sink.keyTyped(*key);
        if (const auto* button = std::get_if<PadButton>(&input)) sink.padPressed({*button});
        if (const auto* event = std::get_if<PointerEvent>(&input)) sink.pointerPressed(*event);
    }
    std::string shownAtWaits;
    std::optional<ScreenArea> lastArea;

  private:
    std::vector<Input> inputs_;
    std::size_t next_ = 0;
};

// The keys the game took, as a key script.
class TakenKeys final : public InputRecorder {
  public:
    void waitBegins(Prompt) override {}
    void keyTaken(const std::string& key) override { keys.push_back(key); }
    void timeOfDayRead(int) override {}
    std::vector<std::string> keys;
};

struct Played {
    std::string taken;
    int delayDigit = 0;
    Prompt prompt = Prompt::None;
    std::string shownAtWaits;
    std::optional<ScreenArea> lastArea;
    std::vector<testing::Narrated> narrated;
};

Played play(std::vector<Input> inputs) {
    auto backend = std::make_unique<Player>(std::move(inputs));
    Player* player = backend.get();
    testing::TestMachine().installOn(std::move(backend));
    resetGameState();
    wireRun(machine(), {.narration = false});
    TakenKeys taken;
    machine().setRecorder(&taken);
    startUp();
    EXPECT_THROW(mainMenu(), testing::OutOfKeys);
    Played played{testing::scriptOf(taken.keys),
                  gs.delaySetting / kDelayUnit,
                  machine().prompt(),
                  player->shownAtWaits,
                  player->lastArea,
                  player->narrated};
    machine().setRecorder(nullptr);
    installMachine(nullptr);
    installGameEvents(nullptr);
    installShellHooks(ShellHooks{});
    return played;
}

using B = PadButton;
const std::string kEnter = "\r";
const PointerEvent kWheelUp{100, 100, PointerButton::WheelUp};
const PointerEvent kWheelDown{100, 100, PointerButton::WheelDown};
const PointerEvent kClick{100, 100, PointerButton::Left};
// The middle of the question's "1" of "(1-9)".
const PointerEvent kClickOne{(kDelayOne.column - 1) * 8 + 4, (kDelayOne.row - 1) * 8 + 4,
                             PointerButton::Left};

struct DialCase {
    const char* name;
    std::vector<Input> inputs;  // from start-up at 12:00:00
    const char* taken;          // the keys the game took
    int delayDigit;             // the delay set at the end
    Prompt endsAt;
    const char* shownAtWaits;  // the digit shown over the picture at each wait
};

class DelayDialCases : public ::testing::TestWithParam<DialCase> {};

TEST_P(DelayDialCases, StepsShowTheDigitAndOnlyTheTakenDigitIsTyped) {
    const DialCase& c = GetParam();
    Played played = play(c.inputs);
    EXPECT_EQ(played.taken, c.taken);
    EXPECT_EQ(played.delayDigit, c.delayDigit);
    EXPECT_EQ(played.prompt, c.endsAt) << promptName(played.prompt);
    EXPECT_EQ(played.shownAtWaits, c.shownAtWaits);
}

// The menu's 2 (pad A), then the turn's P (pad Back) asks the delay.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DelayDialCases,
    ::testing::Values(DialCase{"the pad from 4 to 1 in three steps, A takes it",
                               {B::A, B::Back, B::Left, B::Down, B::Left, B::Left, B::A},
                               "2 P 1",
                               1,
                               Prompt::Turn,
                               "- - - 3 2 1 1 -"},
                      DialCase{"the pad up to 6, B leaves it as shown",
                               {B::A, B::Back, B::Right, B::Up, B::B},
                               "2 P 6",
                               6,
                               Prompt::Turn,
                               "- - - 5 6 -"},
                      DialCase{"at 9 a step up is no step",
                               {B::A, B::Back, B::Up, B::Up, B::Up, B::Up, B::Up, B::Up, B::A},
                               "2 P 9",
                               9,
                               Prompt::Turn,
                               "- - - 5 6 7 8 9 9 -"},
                      DialCase{"the wheel up twice, a click takes 6",
                               {B::A, B::Back, kWheelUp, kWheelUp, kClick},
                               "2 P 6",
                               6,
                               Prompt::Turn,
                               "- - - 5 6 -"},
                      DialCase{"the wheel down, Enter typed takes 3",
                               {B::A, B::Back, kWheelDown, kEnter},
                               "2 P 3",
                               3,
                               Prompt::Turn,
                               "- - - 3 -"},
                      DialCase{"Enter without a step is Enter, which leaves the delay",
                               {B::A, B::Back, kEnter},
                               "2 P Enter",
                               4,
                               Prompt::Turn,
                               "- - - -"},
                      DialCase{"a digit typed after steps is that digit",
                               {B::A, B::Back, B::Right, std::string("8")},
                               "2 P 8",
                               8,
                               Prompt::Turn,
                               "- - - 5 -"},
                      DialCase{"a click on the question's 1 is 1 whatever is shown",
                               {B::A, B::Back, kWheelUp, kClickOne},
                               "2 P 1",
                               1,
                               Prompt::Turn,
                               "- - - 5 -"},
                      DialCase{
                          "the next question starts from the game's digit",
                          {B::A, B::Back, B::Right, B::Right, std::string("2"), B::Back, kEnter},
                          "2 P 2 P Enter",
                          2,
                          Prompt::Turn,
                          "- - - 5 6 - - -"},
                      DialCase{"a step left open when the question is still asked",
                               {B::A, B::Back, B::Right, B::Right},
                               "2 P",
                               4,
                               Prompt::Delay,
                               "- - - 5 6"},
                      DialCase{"the turn's directions still move the cursor",
                               {B::A, B::Right, kWheelUp},
                               "2 Right Left",
                               4,
                               Prompt::Turn,
                               "- - - -"}),
    testing::CaseNamed{});

// The digit stands over the question's own digit, the cell after its sign
// place, and each step is said as the cursor's moves are.
TEST(DelayDial, TheDigitStandsOverTheQuestionsDigitAndIsSaid) {
    Played played = play({B::A, B::Back, B::Right, B::Right});
    ASSERT_TRUE(played.lastArea.has_value());
    EXPECT_EQ(*played.lastArea, (ScreenArea{26 * 8, 24 * 8, 8, 8}));
    ASSERT_GE(played.narrated.size(), 2u);
    EXPECT_EQ(played.narrated[played.narrated.size() - 2], (testing::Narrated{"Now 5.", true}));
    EXPECT_EQ(played.narrated.back(), (testing::Narrated{"Now 6.", true}));
}

TEST(DelayDial, StepsStayWithinOneToNineAndBelongToTheirWait) {
    DelayDial dial;
    EXPECT_EQ(dial.shown(3, 4), 4);
    EXPECT_FALSE(dial.stepped(3));
    EXPECT_TRUE(dial.step(3, 4, -1));
    EXPECT_EQ(dial.stepped(3), 3);
    EXPECT_EQ(dial.shown(4, 7), 7) << "a later wait starts from the game's digit";
    EXPECT_FALSE(dial.step(5, 1, -1)) << "below 1";
    EXPECT_FALSE(dial.stepped(5));
    EXPECT_FALSE(dial.step(6, 9, 1)) << "above 9";
    EXPECT_TRUE(dial.step(6, 8, 1));
    EXPECT_EQ(dial.shown(6, 8), 9);
}

}  // namespace
}  // namespace skel
