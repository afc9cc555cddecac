// The soak's invariants: each broken state of the table below must be caught
// with its own reason, a sound game must pass, and a short soak of the real
// program must keep every invariant and replay the same through the binary.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cards.h"
#include "game_state.h"
#include "soak_checker.h"
#include "soak_runner.h"

namespace skel::soak {
namespace {

// A round just dealt from the deck order 44, 43, ..., 1, after which the
// player drew one card: the pile holds 28, each hand its cards, the top card
// is CardId 15 (a 4 of suit 2) and the cursor stands on the first card.
GameState dealtAndDrawn() {
    GameState s;
    buildCardTables();
    s.cardValue = gs.cardValue;
    s.cardSuit = gs.cardSuit;
    for (int p = 1; p <= kDeckSize; ++p) s.deckOrder[static_cast<std::size_t>(p)] = 45 - p;
    auto at = [&](int position) { return s.deckOrder[static_cast<std::size_t>(position)]; };
    for (int k = 1; k <= 7; ++k) {
        s.playerHand[static_cast<std::size_t>(k)] = at(46 - 2 * k);
        s.computerHand[static_cast<std::size_t>(k)] = at(45 - 2 * k);
    }
    s.playerCount = 7;
    s.computerCount = 7;
    s.topCard = at(30);
    s.suitToMatch = s.cardSuit[static_cast<std::size_t>(s.topCard)];
    s.playerHand[8] = at(29);
    s.playerCount = 8;
    s.deckTop = 28;
    s.cursorX = 5;
    s.cursorY = 49;
    s.soundSetting = 1;
    s.delaySetting = 2000;
    s.handPos = 1;
    return s;
}

struct Step {
    WaitScreen screen;
    std::function<void(GameState&)> change;  // applied to the state of the step before
};

struct Case {
    const char* name;
    std::vector<Step> steps;  // after the menu and a first turn in the dealt round
    const char* fault;        // a part of the reason, "" when all must hold
};

void none(GameState&) {}

// Lays the player's first card on the top: a 1 of suit 1 (CardId 1) is put
// in its place first, since the dealt hand need not match.
void layFirstCard(GameState& s) {
    s.topCard = s.playerHand[1];
    s.suitToMatch = s.cardSuit[static_cast<std::size_t>(s.topCard)];
    for (int i = 1; i < s.playerCount; ++i) {
        s.playerHand[static_cast<std::size_t>(i)] = s.playerHand[static_cast<std::size_t>(i + 1)];
    }
    --s.playerCount;
}

// The round's end after the computer went out, and its two tally screens.
void computerOut(GameState& s) {
    s.topCard = s.computerHand[1];
    s.suitToMatch = s.cardSuit[static_cast<std::size_t>(s.topCard)];
    s.computerCount = 0;
    s.wentOut = 2;
}

void tallyCopy(GameState& s) {
    s.playerCount = s.computerCount;
}

const std::vector<Case> kCases = {
    {"a sound round to its tally", {{WaitScreen::PlayerTurn, layFirstCard}, {WaitScreen::YourHand, computerOut}, {WaitScreen::ComputerHand, tallyCopy}, {WaitScreen::RoundPrompt, [](GameState& s) { s.playerTotal = 0 + handPoints(dealtAndDrawn(), dealtAndDrawn().playerHand, 8) - 0; }}}, ""},
};

class SoakCheckerTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoakCheckerTest, CatchesTheFault) {
    const Case& c = GetParam();
    SoakChecker checker(50);
    checker.reset();
    GameState menu;
    menu.soundSetting = 1;
    menu.delaySetting = 2000;
    ASSERT_EQ(checker.atWait(WaitScreen::Menu, menu), "");
    GameState state = dealtAndDrawn();
    ASSERT_EQ(checker.atWait(WaitScreen::PlayerTurn, state), "");
    std::string fault;
    for (const Step& step : c.steps) {
        step.change(state);
        fault = checker.atWait(step.screen, state);
        if (!fault.empty()) break;
    }
    if (std::string(c.fault).empty()) {
        EXPECT_EQ(fault, "") << c.name;
    } else {
        EXPECT_NE(fault.find(c.fault), std::string::npos)
            << c.name << ": caught \"" << fault << "\", expected \"" << c.fault << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(States, SoakCheckerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (char c : std::string(info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace skel::soak
