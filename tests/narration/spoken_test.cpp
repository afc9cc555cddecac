// What is said, line for line, at the places where a listener most needs it
// said as a person would: a refused card and what it had to match, the pages
// of text, the reason a round ends before the cards it leaves, the pause
// question, the name of each tone sequence, shown as a caption too, and the
// rows said from the events that tell their meaning.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comforts/narration.h"
#include "engine/game_events.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "state/game_state.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_backend.h"
#include "tests/support/game_process.h"
#include "tests/support/headless_machine.h"

namespace skel {
namespace {

using Lines = std::vector<std::string>;
using nlohmann::json;

// The menu's "2" and then the bursts of a cycle, as many as asked.
std::string cycled(const Lines& cycle, int bursts) {
    // The "2" stands in for the first burst of the cycle, so the loop starts at 1. With {"Enter",
    // "d", "Right", "2"} and 5 bursts the keys are "2 d Right 2 Enter". For 229 bursts the last
    // index is 228, a multiple of 4, so the script ends on "Enter". A count of 0 or 1 gives just
    // "2".
    std::string keys = "2";
    for (int i = 1; i < bursts; ++i)
        keys += " " + cycle[static_cast<std::size_t>(i) % cycle.size()];
    return keys;
}

// More draws than the pile can serve: of 44 cards, 7 go to each side and one lies face up, which
// leaves 29. The later d keys find the pile empty and pass.
std::string thirtyThreeDraws() {
    std::string keys = "2";
    for (int i = 0; i < 33; ++i) keys += " d";
    return keys;
}

// The hand's cards as the tally lists them, from the record's own state.
const std::string kCards = "{cards}";

// One script and the exact words its last key must bring. The time is part of the case because the
// deal depends on it: the same keys at another time meet other cards.
struct SaidCase {
    std::string name;
    std::string time;
    std::string keys;
    // What the run's last record said; kCards stands for the list of the
    // hand that record shows.
    Lines said;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print a
// parameter, so a failure shows the case's name instead of raw bytes.
void PrintTo(const SaidCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds the whole tally line, prefix and full stop included, so that it can replace the
// placeholder line outright. Card and suit numbers both count from 1 and are lowered by one to
// index their arrays.
std::string cardsOf(const json& state) {
    static const char* kSuits[] = {"spades", "hearts", "diamonds", "clubs"};
    std::string cards = "Cards: ";
    bool first = true;
    for (const json& card : state["playerHand"]) {
        int id = card.get<int>() - 1;
        if (!first) cards += ", ";
        first = false;
        cards += std::to_string(state["cardValue"][id].get<int>()) + " of " +
                 kSuits[state["cardSuit"][id].get<int>() - 1];
    }
    return cards + ".";
}

class Spoken : public ::testing::TestWithParam<SaidCase> {};

// Only the last record is compared, so the earlier keys serve to reach the moment under test. The
// expected lines are copied because the parameter is const, and the placeholder is replaced only
// where it makes up a whole line.
TEST_P(Spoken, LastRecordSays) {
    const SaidCase& c = GetParam();
    testing::GameRun run = testing::playHeadless(c.keys, c.time.c_str());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(run.trace.empty());
    const json& last = run.trace.back();
    Lines expected = c.said;
    for (std::string& line : expected) {
        if (line == kCards) line = cardsOf(last["state"]);
    }
    EXPECT_EQ(last["said"].get<Lines>(), expected);
}

// Shared by the fourth rules page and the help screen, so both must say the keys in the same words
// and order. A change in the wording of one alone needs a second list.
const Lines kKeyListSaid = {"left arrow: Cursor Left or Change Suit",
                            "right arrow: Cursor Right or Change Suit", "D: Draw From Deck or Pass",
                            "S: Sound On or Off", "P: Set Time Delay", "H: This Screen", "Q: Quit",
                            "To play a card, move the cursor onto the desired card and hit Enter.",
                            // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line, split
                            "To change suits after playing an eight, use the left and right arrow "
                            "keys to page through the various suits and hit Enter when the "
                            "desired suit is showing."};

// Puts the title before the body and the prompt after it, the shape that the rules pages and the
// help screen share. The body is taken by value, so kKeyListSaid can be passed and stays
// unchanged.
Lines framed(const std::string& title, Lines body, const std::string& prompt) {
    body.insert(body.begin(), title);
    body.push_back(prompt);
    return body;
}

Lines withKeyList(Lines before) {
    before.insert(before.end(), kKeyListSaid.begin(), kKeyListSaid.end());
    return before;
}

// The deal at 12:00:00 holds 9 of clubs, 9 of spades, ... under a 5 of
// diamonds; at 00:00:00 the computer's eight names hearts over the player's 3
// of clubs after 229 bursts of the cycle.
INSTANTIATE_TEST_SUITE_P(
    Cases, Spoken,
    ::testing::Values(
        SaidCase{"a refused card with the sound on",
                 "12:00:00",
                 "2 Right Enter",
                 {"9 of spades matches neither 5 nor diamonds."}},
        SaidCase{"a refused card with the sound off",
                 "12:00:00",
                 "2 s Right Enter",
                 {"9 of spades matches neither 5 nor diamonds."}},
        SaidCase{"a refused card after the computer's eight named a suit",
                 "00:00:00",
                 cycled({"Enter", "d", "Right", "2"}, 229) + " Enter",
                 {"3 of clubs matches neither 8 nor hearts."}},
        SaidCase{"rules page 1", "12:00:00", "1",
                 framed("SKELVANDRIUM RULES",
                        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line, split
                        {"Skelvandrium is a card game consisting of two players (you and the "
                         "computer) and a deck of 44 cards made up of four suits (hearts, "
                         "spades, diamonds, clubs) of 11 cards each (numbered 1 to 11).",
                         "The game is played in a series of rounds in which each player tries "
                         "to get rid of all his/her/its cards.",
                         "The total value of the cards left over in a player's hand is combined "
                         "with that player's total score for the game.",
                         "The game ends when one player's score has reached 100 or more.",
                         "The player with the lower score at that time wins."},
                        "Hit any key to continue")},
        SaidCase{
            "rules page 4 and its key list", "12:00:00", "1 x x x",
            framed("SKELVANDRIUM RULES", withKeyList({"The control keys used in this game are:"}),
                   "Hit any key to continue")},
        SaidCase{"the help screen", "12:00:00", "2 h",
                 framed("HELP SCREEN", kKeyListSaid, "Hit any key to return to game")},
        SaidCase{
            "a pass on the empty pile with 36 cards, the computer passing too",
            "12:00:03",
            thirtyThreeDraws(),
            {"The pile is exhausted.", "You pass...", "The pile is exhausted.",
             "The computer passes...", "Since both players cannot play, let's tally the scores",
             "Your hand: 285 points", kCards, "[Hit any key to continue]"}},
        SaidCase{"the pause question", "12:00:00", "2 p", {"Pause length, 1 to 9: now 4."}},
        SaidCase{"the pause answered", "12:00:00", "2 p 7", {"Pause length 7."}},
        SaidCase{"the pause question again after 7",
                 "12:00:00",
                 "2 p 7 p",
                 {"Pause length, 1 to 9: now 7."}},
        SaidCase{"the quit question", "12:00:00", "2 q", {"Do you really want to quit? Y or N."}}),
    testing::CaseNamed{});

// Each tone sequence is named, said and captioned, while the sound is on.
struct TuneCase {
    std::string name;
    Tune tune;
    std::string caption;
};

void PrintTo(const TuneCase& c, std::ostream* out) {
    *out << c.name;
}

class TuneCaption : public ::testing::TestWithParam<TuneCase> {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<testing::FakeBackend>();
        backend_ = backend.get();
        testing::TestMachine().startingAt(std::nullopt).installOn(std::move(backend));
        resetGameState();
        installNarration(machine());
    }
    void TearDown() override { installGameEvents(nullptr); }

    testing::FakeBackend* backend_ = nullptr;
};

// A refused card's tune is captioned, not said: its reason is said at once.
TEST_P(TuneCaption, NamedWithTheSoundOnOnly) {
    const TuneCase& c = GetParam();
    gs.soundOn = true;
    gameEvents().tuneStarts(c.tune);
    EXPECT_EQ(backend_->captions, Lines{c.caption});
    if (c.tune == Tune::RefusedCard) {
        EXPECT_TRUE(backend_->narrated.empty()) << "the refused card's tune was said";
        return;
    }
    ASSERT_EQ(backend_->narrated.size(), 1u);
    EXPECT_EQ(backend_->narrated[0], (testing::Narrated{c.caption, false}));
    gs.soundOn = false;
    gameEvents().tuneStarts(c.tune);
    EXPECT_EQ(backend_->captions.size(), 1u) << "captioned with the sound off";
    EXPECT_EQ(backend_->narrated.size(), 1u) << "said with the sound off";
}

// Each row pairs a tune with its exact caption, which is also the text said. A tune without a row
// here is not tested by this suite.
INSTANTIATE_TEST_SUITE_P(
    Tunes, TuneCaption,
    ::testing::Values(TuneCase{"a refused card", Tune::RefusedCard, "Sound: refused card"},
                      TuneCase{"you go out", Tune::YouGoOut, "Sound: you go out"},
                      TuneCase{"the computer goes out", Tune::ComputerGoesOut,
                               "Sound: the computer goes out"},
                      TuneCase{"you win", Tune::YouWin, "Sound: you win"},
                      TuneCase{"the computer wins", Tune::ComputerWins, "Sound: the computer wins"},
                      TuneCase{"a draw", Tune::Draw, "Sound: a draw"}),
    testing::CaseNamed{});

// A row whose meaning an event tells (a hand's points, a total, a line of
// the key list) is said from the event, in the row's place or, on a tally
// screen, after the reason the round ended; a row printed without an event
// is said as printed, and a told row printed over is said as printed again.
// A page of prose is read from what is printed on it; the tally's screens
// from the texts told for their rows.
struct ToldCase {
    std::string name;
    Prompt prompt;
    std::function<void()> show;
    Lines said;
};

void PrintTo(const ToldCase& c, std::ostream* out) {
    *out << c.name;
}

void printAt(int row, int column, std::string_view text) {
    locate(row, column);
    printText(text, true);
}

void shownAt(int row, int column, std::string_view text) {
    locate(row, column);
    gameEvents().textShown(row, text);
    printText(text, true);
}

class ToldRows : public ::testing::TestWithParam<ToldCase> {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<testing::FakeBackend>();
        backend_ = backend.get();
        Machine::Options options;
        options.dataDir = SKEL_BINARY_DIR "/data";
        installMachine(std::make_unique<Machine>(std::move(backend), std::move(options)));
        resetGameState();
        installNarration(machine());
    }
    void TearDown() override { installGameEvents(nullptr); }

    testing::FakeBackend* backend_ = nullptr;
};

TEST_P(ToldRows, SaidFromTheEventsInTheirPlace) {
    const ToldCase& c = GetParam();
    clearScreen();
    c.show();
    gameEvents().screenShown(c.prompt);
    Lines said;
    for (const testing::Narrated& line : backend_->narrated) said.push_back(line.line);
    EXPECT_EQ(said, c.said);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToldRows,
    ::testing::Values(ToldCase{"a key listed between paragraphs",
                               Prompt::Help,
                               [] {
                                   gameEvents().proseBegins();
                                   printAt(2, 2, "Keys are:");
                                   printAt(3, 2, "   D = Draw");
                                   gameEvents().keyListed({"D", "Draw From Deck/Pass/Either"});
                                   printAt(4, 2, "And then.");
                               },
                               {"Keys are:", "D: Draw From Deck or Pass or Either", "And then."}},
                      ToldCase{"an equals sign printed without an event",
                               Prompt::Help,
                               [] {
                                   gameEvents().proseBegins();
                                   printAt(3, 2, "A = B/C");
                               },
                               {"A = B/C"}},
                      ToldCase{"a listed key printed over",
                               Prompt::Help,
                               [] {
                                   gameEvents().proseBegins();
                                   printAt(3, 2, "D = Draw");
                                   gameEvents().keyListed({"D", "Draw"});
                                   printAt(3, 2, "Other");
                               },
                               {"Other"}},
                      ToldCase{"a tally's points after the reason below them",
                               Prompt::Continue,
                               [] {
                                   shownAt(19, 1, "Computer hand =");
                                   gameEvents().handTallied(Side::Computer, 30);
                                   shownAt(22, 1, "Both pass.");
                               },
                               {"Both pass.", "The computer's hand: 30 points", "No cards."}},
                      ToldCase{"the totals in their rows",
                               Prompt::AnotherRound,
                               [] {
                                   shownAt(10, 10, "Your total    :");
                                   gameEvents().totalShown(Side::Player, 40);
                                   shownAt(11, 10, "Computer total:");
                                   gameEvents().totalShown(Side::Computer, 7);
                                   shownAt(18, 5, "Hit any key for another round");
                               },
                               {"Your total: 40", "Computer total: 7",
                                "Hit any key for another round"}}),
    testing::CaseNamed{});

}  // namespace
}  // namespace skel
