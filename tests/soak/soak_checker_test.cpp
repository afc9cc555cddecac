// The soak's invariants: each broken state of the table below must be caught
// with its own reason, a sound game must pass, and a short soak of the real
// program must keep every invariant and replay the same through the binary.

#include "tests/soak/soak_checker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/cards.h"
#include "state/game_state.h"
#include "tests/soak/soak_runner.h"
#include "tests/support/case_name.h"
#include "tests/support/game_process.h"

namespace skel::soak {
namespace {

// A round just dealt from the deck order 44, 43, ..., 1, after which the
// player drew one card: the pile holds 28 cards, the player 8 (its second,
// CardId 3, given the face of an eight as a deal may swap faces), the
// computer 7; the top card is CardId 15 (a 4 of hearts) and the cursor
// stands on the first card.
GameState dealtAndDrawn() {
    GameState s;
    // The faces are copied from the shared gs after its tables are built; later changes touch the
    // copy alone.
    buildCardTables();
    s.cardValue = gs.cardValue;
    s.cardSuit = gs.cardSuit;
    // A swap rather than an assignment: CardId 8 takes over the other value, so the 44 faces stay
    // distinct and the deal still passes checkNewDeal.
    std::swap(s.cardValue[3], s.cardValue[8]);
    for (int p = 1; p <= kDeckSize; ++p) s.deckOrder[static_cast<std::size_t>(p)] = 45 - p;
    auto at = [&](int position) { return s.deckOrder[static_cast<std::size_t>(position)]; };
    // The player gets positions 44, 42, ..., 32 and the computer 43, 41, ..., 31. In this deck
    // order that is CardIds 1, 3, ..., 13 and 2, 4, ..., 14.
    for (int k = 1; k <= 7; ++k) {
        s.playerHand[static_cast<std::size_t>(k)] = at(46 - 2 * k);
        s.computerHand[static_cast<std::size_t>(k)] = at(45 - 2 * k);
    }
    s.topCard = at(30);
    s.suitToMatch = s.cardSuit[static_cast<std::size_t>(s.topCard)];
    // Position 30 became the top card, so the draw takes position 29, which is CardId 16. The pile
    // is then positions 1..28, matching deckTop below.
    s.playerHand[8] = at(29);
    s.playerCount = 8;
    s.computerCount = 7;
    s.deckTop = 28;
    // The first place of the first row; the next card lies 16 further right, at x = 21.
    s.cursorX = 5;
    s.cursorY = 49;
    s.soundOn = true;
    s.delaySetting = 2000;
    s.handPos = 1;
    return s;
}

using Change = std::function<void(GameState&)>;

// One wait of a scripted run. The changes pile up on a single state, so a step may rely on what
// the steps before it did.
struct Step {
    Prompt prompt;
    Change change;  // applied to the state of the wait before
};

// One run and its verdict. The reason is matched as a part of the checker's text, so it should be
// specific enough not to fit another rule's message.
struct Case {
    const char* name;
    std::vector<Step> steps;  // after the menu and a first wait in the dealt round
    const char* fault;        // a part of the reason given; "" when everything holds

    // GoogleTest picks this up when it prints the parameter, so a failure shows the case's name.
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

// For steps where the prompt alone moves on, such as asking the quit question.
void same(GameState&) {}

// The player lays its first card (the checker does not judge the match).
void layFirstCard(GameState& s) {
    // The card must reach the top before the loop overwrites slot 1. The count drops last because
    // the loop runs up to the old one; what is left in slot 8 is stale and beyond the count. The
    // cursor stays on place 1, which still holds a card.
    s.topCard = s.playerHand[1];
    s.suitToMatch = s.cardSuit[static_cast<std::size_t>(s.topCard)];
    for (int i = 1; i < s.playerCount; ++i) {
        s.playerHand[static_cast<std::size_t>(i)] = s.playerHand[static_cast<std::size_t>(i + 1)];
    }
    --s.playerCount;
}

// Lays one card and drops the other six by setting the count to 0. The checker sees those six as
// out of play, a forward move, so it accepts them. The player's seven cards remain, which keeps
// the hands unlike, as the first tally screen needs.
void computerGoesOut(GameState& s) {
    s.topCard = s.computerHand[1];
    s.suitToMatch = s.cardSuit[static_cast<std::size_t>(s.topCard)];
    s.computerCount = 0;
    s.wentOut = Side::Computer;
}

// The tally shows the computer's hand in the player's.
void copyComputerHand(GameState& s) {
    // After computerGoesOut the count copied is 0, so both hands are empty and compare as alike.
    // The wait then reads as the computer's hand, worth 0 points.
    s.playerCount = s.computerCount;
    s.playerHand = s.computerHand;
}

// The player's points after laying its first card, the computer's none.
Change addPoints(int extraPlayer = 0) {
    return [extraPlayer](GameState& s) {
        // By the time this step runs, the hand in s has been overwritten by the tally, so the
        // points are counted again from the same deal. A nonzero extraPlayer makes the total wrong
        // on purpose.
        GameState laid = dealtAndDrawn();
        layFirstCard(laid);
        s.playerTotal += handPoints(laid, laid.playerHand, laid.playerCount) + extraPlayer;
    };
}

// A new round dealt, the totals kept.
void newDeal(GameState& s) {
    // Starting from a fresh state also clears what the last round left behind, such as wentOut,
    // which would fail the first wait of the new round.
    GameState dealt = dealtAndDrawn();
    dealt.playerTotal = s.playerTotal;
    dealt.computerTotal = s.computerTotal;
    s = dealt;
}

// A round to its tally, ending on the screen after the computer's hand.
std::vector<Step> roundTo(Prompt last, Change totals) {
    // The last prompt selects the screen: AnotherRound below 100, or Continue, which the checker
    // reads as the result once the totals pass 99.
    return {{Prompt::Turn, layFirstCard},
            {Prompt::Continue, computerGoesOut},
            {Prompt::Continue, copyComputerHand},
            {last, std::move(totals)}};
}

std::vector<Step> soundRound() {
    return roundTo(Prompt::AnotherRound, addPoints());
}

std::vector<Step> plus(std::vector<Step> steps, std::vector<Step> more) {
    // Both lists are taken by value, so a shared run such as soundRound can be extended without
    // altering the caller's steps.
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// Two rounds of 64 points each for the player: past 100 at the second tally.
std::vector<Step> twoRoundsTo(Prompt last) {
    // Both rounds use the same deal, so the totals go 64/0 and then 128/0.
    return plus(plus(soundRound(), {{Prompt::Turn, newDeal}}), roundTo(last, addPoints()));
}

// Building the table only stores the changes. The dealing inside them happens when a test runs its
// steps, not while this constant is set up. A broken case should upset a single rule, since the
// checker reports the first it meets.
const std::vector<Case> kCases = {
    {"a sound round, its tally and the next deal", plus(soundRound(), {{Prompt::Turn, newDeal}}),
     ""},
    {"an eight laid and its suit chosen",
     {{Prompt::Suit,
       [](GameState& s) {
           // The eight is the second card, so the cursor stands at 5 + 16 = 21. The hand keeps the
           // card in its slot and only the count drops from 8 to 7, the state the checker expects
           // while a suit is chosen.
           s.handPos = 2;
           s.cursorX = 21;
           s.topCard = s.playerHand[2];
           s.suitToMatch = Suit::Clubs;
           --s.playerCount;
       }}},
     ""},
    {"a confirmed quit",
     {{Prompt::Quit, same}, {Prompt::Menu, [](GameState& s) { s.lastKey = "Q"; }}},
     ""},
    {"a quit confirmed after the round",
     plus(soundRound(),
          {{Prompt::Quit, same}, {Prompt::Menu, [](GameState& s) { s.lastKey = "Q"; }}}),
     ""},
    {"a quit after the round asked at the tally",
     {{Prompt::Turn, layFirstCard},
      {Prompt::Continue, computerGoesOut},
      {Prompt::Continue, copyComputerHand},
      {Prompt::Quit, same}},
     "the quit question after the round follows the tally of the computer's hand"},
    {"a card in both hands",
     {{Prompt::Turn, [](GameState& s) { s.computerHand[1] = s.playerHand[2]; }}},
     "is both in the player's hand and in the computer's hand"},
    {"a card of the pile in a hand",
     {{Prompt::Turn, [](GameState& s) { s.playerHand[2] = s.deckOrder[1]; }}},
     "is both in the pile and in the player's hand"},
    {"the top card also in a hand",
     {{Prompt::Turn, [](GameState& s) { s.computerHand[3] = s.topCard; }}},
     "and in the top"},
    {"a hand of 37 cards",
     {{Prompt::Turn, [](GameState& s) { s.playerCount = 37; }}},
     "hand counts 37/7"},
    {"the pile above 29", {{Prompt::Turn, [](GameState& s) { s.deckTop = 30; }}}, "deckTop 30"},
    {"a hand holding CardId 0",
     {{Prompt::Turn, [](GameState& s) { s.computerHand[7] = 0; }}},
     "computer's card 7 is CardId 0"},
    {"the cursor beyond the hand",
     {{Prompt::Turn, [](GameState& s) { s.cursorX = 5 + 16 * 8; }}},
     "(card 9) is beyond a hand of 8"},
    {"the cursor between two cards",
     {{Prompt::Turn, [](GameState& s) { s.cursorX = 6; }}},
     "is off the hand's places"},
    {"the cursor on the second row of a short hand",
     {{Prompt::Help, [](GameState& s) { s.cursorY = 104; }}},
     "(card 19) is beyond"},
    {"a card passed to the computer",
     {{Prompt::Turn,
       [](GameState& s) {
           // CardId 16 changes hands. Lowering the player's count hides its old slot; without that
           // the card would be reported as being in both hands instead of as passed.
           s.computerHand[8] = s.playerHand[8];
           s.computerCount = 8;
           s.playerCount = 7;
       }}},
     "went from the player's hand to the computer's hand"},
    {"a drawn card back on the pile",
     {{Prompt::Turn,
       [](GameState& s) {
           // Position 29 is the card drawn last, so this undoes the draw exactly. No card is in
           // two places, and the growing pile is what gives it away.
           s.deckTop = 29;
           s.playerCount = 7;
       }}},
     "the pile grew from 28 to 29"},
    {"a laid card back in the hand",
     {{Prompt::Turn, layFirstCard},
      {Prompt::Turn,
       [](GameState& s) {
           // The laid card is read from topCard before that is replaced. The old top card goes
           // back on top so that the laid one is in the hand alone and the backward move is what
           // fails.
           s.playerHand[8] = s.topCard;
           s.playerCount = 8;
           s.topCard = dealtAndDrawn().topCard;
           s.suitToMatch = s.cardSuit[static_cast<std::size_t>(s.topCard)];
       }}},
     "went from the top to the player's hand"},
    {"the deck order changed in a round",
     {{Prompt::Turn, [](GameState& s) { std::swap(s.deckOrder[1], s.deckOrder[2]); }}},
     "the deck order changed within a round"},
    {"a face changed in a round",
     {{Prompt::Turn, [](GameState& s) { std::swap(s.cardSuit[1], s.cardSuit[40]); }}},
     "a card's face changed within a round"},
    {"a new deal that is no shuffle",
     plus(soundRound(), {{Prompt::Turn,
                          [](GameState& s) {
                              newDeal(s);
                              // Position 44 now repeats CardId 2 and CardId 1 is missing, which
                              // leaves 43 distinct numbers. The change has to follow a new deal,
                              // because within a round a changed order is reported first.
                              s.deckOrder[44] = s.deckOrder[43];
                          }}}),
     "not a shuffle of 1..44"},
    {"two cards of one face",
     plus(soundRound(), {{Prompt::Turn,
                          [](GameState& s) {
                              newDeal(s);
                              // Like the case above, this needs a new deal: the faces are compared
                              // with each other only then.
                              s.cardValue[2] = s.cardValue[1];
                          }}}),
     "two CardIds share a face"},
    {"the suit to match not the top card's",
     {{Prompt::Turn, [](GameState& s) { s.suitToMatch = nextSuit(s.suitToMatch); }}},
     "suit to match"},
    {"a suit chosen without the eight",
     {{Prompt::Suit,
       [](GameState& s) {
           // The top card is a true eight, but it was laid from place 2 while handPos says 1. The
           // mismatch alone must be caught.
           s.handPos = 1;
           s.topCard = s.playerHand[2];
           --s.playerCount;
       }}},
     "without the laid eight"},
    {"the tally before the round's end",
     {{Prompt::Continue, same}},
     "the round ended with wentOut 0, passCount 0"},
    {"the player out with cards in hand",
     {{Prompt::Continue, [](GameState& s) { s.wentOut = Side::Player; }}},
     "the round ended with wentOut 1"},
    {"the totals not added up", roundTo(Prompt::AnotherRound, addPoints(1)), "expected"},
    {"the prompt for another round past 100", twoRoundsTo(Prompt::AnotherRound),
     "the prompt for another round at totals 128/0"},
    {"a game won in two rounds", plus(twoRoundsTo(Prompt::Continue), {{Prompt::Menu, same}}), ""},
    {"the totals shrinking",
     plus(soundRound(), {{Prompt::Turn,
                          [](GameState& s) {
                              // The kept total of 64 drops to 63, one below what the wait before
                              // showed.
                              newDeal(s);
                              --s.playerTotal;
                          }}}),
     "the totals shrank"},
    {"the game result below 100", roundTo(Prompt::Continue, addPoints()),
     "the tally of the computer's hand follows the tally of the computer's hand"},
    {"a tally screen out of order",
     {{Prompt::Continue, copyComputerHand}},
     "follows the player's turn"},
    {"back at the menu without a quit",
     {{Prompt::Quit, same}, {Prompt::Menu, same}},
     "without a confirmed quit"},
    {"back at the menu from the player's turn",
     {{Prompt::Menu, [](GameState& s) { s.lastKey = "Q"; }}},
     "back to the menu from the player's turn"},
    {"back at the menu from the suit choice",
     {{Prompt::Suit,
       [](GameState& s) {
           s.handPos = 2;
           s.cursorX = 21;
           s.topCard = s.playerHand[2];
           // The suit choice itself is sound here, so the fault must come from the menu step. The
           // last key is Q, yet it counts only when the wait before was the quit question.
           --s.playerCount;
       }},
      {Prompt::Menu, [](GameState& s) { s.lastKey = "Q"; }}},
     "back to the menu from the suit choice"},
    {"a rules page in a game", {{Prompt::Rules, same}}, "the rules pages show during a game"},
    {"a wait without a prompt", {{Prompt::None, same}}, "says no prompt"},
    {"a new game with old totals",
     {{Prompt::Quit, same},
      {Prompt::Menu, [](GameState& s) { s.lastKey = "Q"; }},
      {Prompt::Turn,
       [](GameState& s) {
           // A new game deals afresh with totals of 0, and then the computer is given 7. The
           // checker must expect 0/0 after the menu and not carry anything over.
           s = dealtAndDrawn();
           s.computerTotal = 7;
       }}},
     "totals 0/7, expected 0/0"},
    {"a game that never ends", std::vector<Step>(60, Step{Prompt::Turn, same}),
     "the game has not ended after 50 waits"},
    {"a delay outside 1..9",
     {{Prompt::Turn, [](GameState& s) { s.delaySetting = 0; }}},
     "delaySetting 0"},
};

class SoakCheckerTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoakCheckerTest, JudgesTheRun) {
    const Case& c = GetParam();
    // The bound of 50 leaves room for the sound cases and cuts off the one with 60 equal turns.
    // The first wait in the dealt round counts as well, so that case fails at its 50th step.
    SoakChecker checker(50);
    checker.reset();
    GameState state;
    state.soundOn = true;
    // The menu wait goes through the range checks too, so even this state without cards needs a
    // valid delay.
    state.delaySetting = 2000;
    ASSERT_EQ(checker.atWait(Prompt::Menu, state), "");
    state = dealtAndDrawn();
    ASSERT_EQ(checker.atWait(Prompt::Turn, state), "");
    std::string fault;
    for (const Step& step : c.steps) {
        step.change(state);
        fault = checker.atWait(step.prompt, state);
        // Stops at the first fault, as the steps after it would be judged against a state already
        // broken.
        if (!fault.empty()) break;
    }
    // An empty reason is found in any text, so a sound run needs its own exact comparison.
    if (std::string(c.fault).empty()) {
        EXPECT_EQ(fault, "") << c.name;
    } else {
        EXPECT_NE(fault.find(c.fault), std::string::npos)
            << c.name << ": the checker said \"" << fault << "\", expected \"" << c.fault << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(States, SoakCheckerTest, ::testing::ValuesIn(kCases),
                         testing::CaseNamed{});

SoakOptions shortSoak(long games) {
    SoakOptions options;
    options.seed = 7;
    options.games = games;
    // The path is joined from two adjacent literals, so SKEL_BINARY_DIR has to be defined as a
    // quoted string.
    options.dataDir = SKEL_BINARY_DIR "/data";
    options.maxWaitsPerGame = 5000;
    return options;
}

// The real program, random keys: every invariant holds and every game ends.
TEST(ShortSoak, KeepsEveryInvariant) {
    SoakRunner runner(shortSoak(12));
    auto failure = runner.run();
    EXPECT_FALSE(failure.has_value()) << (failure ? failure->what : "");
    EXPECT_EQ(runner.totals().games, 12);
    // Without this, a run in which no key was typed ahead would pass and leave that part
    // unexercised.
    EXPECT_GT(runner.totals().typedAhead, 0);
}

// What a failing run prints must replay it: the binary, given the run's time
// and script, ends in the very record the in-process run ended in.
TEST(ShortSoak, ReplaysThroughTheBinary) {
    SoakOptions options = shortSoak(4);
    // The comparison below needs the last record of each run, so the runner is asked to keep it.
    options.keepLastRecords = true;
    options.hostProgram = false;
    SoakRunner runner(options);
    std::vector<RunRecord> records;
    auto failure = runner.run([&](const RunRecord& record) { records.push_back(record); });
    ASSERT_FALSE(failure.has_value()) << failure->what;
    // With no records the loop below would check nothing and the test would pass.
    ASSERT_FALSE(records.empty());
    for (const RunRecord& record : records) {
        testing::GameRun run =
            testing::playHeadless(scriptText(record.script), clockText(record.startSecondOfDay));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Taking back() of an empty trace is undefined, so the test stops here first.
        ASSERT_FALSE(run.trace.empty());
        // Compared as parsed JSON, so spacing and the order of the fields do not matter.
        EXPECT_EQ(run.trace.back(), nlohmann::json::parse(record.lastRecord))
            << "run " << record.run << " at " << clockText(record.startSecondOfDay);
    }
}

// The printed command survives the shell: keys that a shell would read as
// quotes, variables, escapes or separators reach the game as keys.
TEST(ReplayCommand, QuotesEveryKey) {
    namespace fs = std::filesystem;
    SoakFailure failure;
    // 3723 seconds are 1 * 3600 + 2 * 60 + 3, which the command must print as 01:02:03.
    failure.startSecondOfDay = 3723;
    // The single quote matters most, as it would close a single-quoted word. The last entry is one
    // key of three characters and must not be split.
    failure.script = {"'", "$", "`", "\\", "\"", ";", "&", "|", "*", "~", "#", "!", "'+'"};
    // The process number keeps test processes running side by side out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("skel-replay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string command =
        "cd " + shellQuoted(dir.string()) + " && " + replayCommand(SKEL_GAME_BINARY, failure);
    EXPECT_NE(command.find("--time 01:02:03"), std::string::npos) << command;
    // std::system hands the line to a real shell, which is what puts the quoting to the test.
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    std::vector<std::string> keys;
    std::ifstream trace(dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const nlohmann::json key = nlohmann::json::parse(line).at("key");
        // A record whose key is null carries no key press and is left out, so the list can be
        // compared with the script one to one.
        if (!key.is_null()) keys.push_back(key.get<std::string>());
    }
    // The trace has been read by now, so the directory can go before the results are judged.
    fs::remove_all(dir);
    EXPECT_EQ(status, 0) << command;
    EXPECT_EQ(keys, failure.script) << command;
}

}  // namespace
}  // namespace skel::soak
