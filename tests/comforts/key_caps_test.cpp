// The key caps of each prompt: with them every key a prompt takes has a
// click; a suit's cap reaches its suit; the menu and the prompts a click on
// the picture answers show none; and the part of the picture the caps may
// cover holds nothing the game draws there, over whole games.

#include "comforts/key_caps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "comforts/pointer_keys.h"
#include "comforts/prompt_keys.h"
#include "comforts/typed_keys.h"
#include "tests/support/game_process.h"
#include "tests/support/key_names.h"
#include "tests/support/screen_cells.h"
#include "tests/support/whole_game_scripts.h"

namespace skel {
namespace {

using namespace typed_keys;

constexpr std::array<Prompt, 10> kPrompts = {
    Prompt::None, Prompt::Menu, Prompt::Rules, Prompt::Help,     Prompt::Turn,
    Prompt::Suit, Prompt::Quit, Prompt::Delay, Prompt::Continue, Prompt::AnotherRound};

// The keys a click on the picture gives by itself at the prompt: its texts'
// keys, and in a turn the arrows and Enter of a click on a card; at a prompt
// that takes any key a click anywhere is Space.
std::set<std::string> clickedOnThePicture(Prompt prompt) {
    std::set<std::string> keys;
    for (const TextZone& zone : textZones(prompt)) keys.insert(zone.key);
    if (prompt == Prompt::Turn) keys.insert({kLeft, kRight, kEnter});
    if (promptKeys(prompt).anyKey) keys.insert(kSpace);
    return keys;
}

TEST(KeyCaps, EveryKeyAPromptTakesHasAClickOrACap) {
    for (Prompt prompt : kPrompts) {
        PromptCaps caps = promptCaps(prompt, Suit::Hearts);
        std::set<std::string> reached = clickedOnThePicture(prompt);
        for (const KeyCap& cap : caps.caps) {
            ASSERT_FALSE(cap.keys.empty()) << cap.label;
            reached.insert(cap.keys.begin(), cap.keys.end());
            for (const std::string& key : cap.keys) {
                EXPECT_TRUE(promptOffers(prompt, key))
                    << promptName(prompt) << ": cap " << cap.label << " types " << key;
            }
        }
        for (const std::string& key : promptKeys(prompt).offered) {
            EXPECT_TRUE(reached.contains(key)) << promptName(prompt) << ": no click for " << key;
        }
    }
}

TEST(KeyCaps, OnlyPromptsThatNeedThemShowCaps) {
    struct Case {
        Prompt prompt;
        const char* labels;
    };
    const Case cases[] = {
        {Prompt::None, ""},        {Prompt::Menu, ""},
        {Prompt::Rules, ""},       {Prompt::Help, ""},
        {Prompt::Turn, "D S P H"}, {Prompt::Suit, "Spades Hearts Diamonds Clubs"},
        {Prompt::Quit, ""},        {Prompt::Delay, "1 2 3 4 5 6 7 8 9"},
        {Prompt::Continue, ""},    {Prompt::AnotherRound, ""},
    };
    for (const Case& c : cases) {
        std::string labels;
        for (const KeyCap& cap : promptCaps(c.prompt, Suit::Spades).caps) {
            labels += (labels.empty() ? "" : " ") + cap.label;
        }
        EXPECT_EQ(labels, c.labels) << promptName(c.prompt);
    }
}

// Each suit's cap, from each suit shown, steps the shorter way round to its
// suit and takes it.
TEST(KeyCaps, ASuitsCapReachesThatSuitAndTakesIt) {
    const std::array<Suit, 4> suits = {Suit::Spades, Suit::Hearts, Suit::Diamonds, Suit::Clubs};
    const std::array<const char*, 4> names = {"Spades", "Hearts", "Diamonds", "Clubs"};
    for (Suit shown : suits) {
        PromptCaps caps = promptCaps(Prompt::Suit, shown);
        ASSERT_EQ(caps.caps.size(), 4u);
        for (std::size_t i = 0; i < suits.size(); ++i) {
            const KeyCap& cap = caps.caps[i];
            EXPECT_EQ(cap.label, names[i]);
            Suit at = shown;
            for (std::size_t k = 0; k + 1 < cap.keys.size(); ++k) {
                at = cap.keys[k] == kRight ? nextSuit(at) : previousSuit(at);
                EXPECT_TRUE(cap.keys[k] == kRight || cap.keys[k] == kLeft) << cap.keys[k];
            }
            EXPECT_EQ(cap.keys.back(), kEnter) << names[i];
            EXPECT_EQ(at, suits[i]) << "from " << suitNumber(shown) << " to " << names[i];
            EXPECT_LE(cap.keys.size(), 3u) << "the longer way round to " << names[i];
        }
    }
}

// A played game's suit choice: each cap's keys, typed there, make the game
// go on with that suit, as it says. The 8 of spades is the last card of the
// noon deal.
TEST(KeyCaps, ASuitsCapPlaysThatSuit) {
    const std::string toChoice = "2 Left Enter";
    testing::GameRun atChoice = testing::playHeadless(toChoice);
    ASSERT_EQ(atChoice.trace.back().at("prompt"), "suit") << atChoice.err;
    Suit shown = static_cast<Suit>(atChoice.trace.back().at("state").at("suitToMatch").get<int>());
    for (const KeyCap& cap : promptCaps(Prompt::Suit, shown).caps) {
        testing::GameRun run = testing::playHeadless(toChoice + " " + testing::scriptOf(cap.keys));
        std::string name = cap.label;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::vector<std::string> said;
        for (const nlohmann::json& record : run.trace) {
            for (const auto& line : record.at("said")) said.push_back(line.get<std::string>());
        }
        EXPECT_NE(std::find(said.begin(), said.end(), "You choose " + name + "."), said.end())
            << cap.label << " typed as " << testing::scriptOf(cap.keys);
        EXPECT_NE(run.trace.back().at("prompt"), "suit") << cap.label << " was not taken";
    }
}

// The cells of the part the caps may cover, at every wait of whole games at
// a prompt that shows caps: blank, so no text or card is ever under a cap.
TEST(KeyCaps, TheClearPartHoldsNothingTheGameDraws) {
    PromptCaps caps = promptCaps(Prompt::Turn, Suit::Spades);
    const ScreenArea& clear = caps.clear;
    int firstRow = clear.y / 8 + 1;
    int lastRow = (clear.y + clear.height - 1) / 8 + 1;
    int firstColumn = clear.x / 8 + 1;
    int lastColumn = (clear.x + clear.width - 1) / 8 + 1;
    int looked = 0;
    for (const auto& script : testing::wholeGameScripts()) {
        testing::GameRun run = testing::playHeadless(script.keys(), script.time);
        for (const nlohmann::json& record : run.trace) {
            auto prompt = promptFromName(record.at("prompt").get<std::string>());
            if (!prompt || promptCaps(*prompt, Suit::Spades).caps.empty()) continue;
            ++looked;
            auto screen = record.at("screen").get<std::vector<std::string>>();
            for (int row = firstRow; row <= lastRow; ++row) {
                std::vector<std::string> cells =
                    testing::cellsOf(screen[static_cast<std::size_t>(row - 1)]);
                for (int column = firstColumn; column <= lastColumn; ++column) {
                    ASSERT_EQ(cells[static_cast<std::size_t>(column - 1)], " ")
                        << script.name << " at " << promptName(*prompt) << ", row " << row
                        << " column " << column << ": " << screen[row - 1];
                }
            }
        }
    }
    EXPECT_GT(looked, 100) << "too few waits at prompts with caps";
}

// The quiet part a notice may cover, at every wait of whole games, and of
// every rules page and the help, at a prompt that names one: no letter,
// digit or sign of the game's text in its cells (a second row of cards may
// stand there; a card is no text).
TEST(KeyCaps, TheQuietPartHoldsNoText) {
    std::vector<std::pair<std::string, const char*>> runs = {
        {"1 Enter Enter Enter Enter 2 h Enter", "10:00:00"}};
    for (const auto& script : testing::wholeGameScripts())
        runs.emplace_back(script.keys(), script.time);
    int looked = 0;
    std::map<Prompt, int> lookedAt;
    for (const auto& [keys, time] : runs) {
        testing::GameRun run = testing::playHeadless(keys, time);
        for (const nlohmann::json& record : run.trace) {
            auto prompt = promptFromName(record.at("prompt").get<std::string>());
            if (!prompt) continue;
            const ScreenArea quiet = promptCaps(*prompt, Suit::Spades).quiet;
            if (quiet.width == 0) continue;
            ++looked;
            ++lookedAt[*prompt];
            auto screen = record.at("screen").get<std::vector<std::string>>();
            for (int row = quiet.y / 8; row <= (quiet.y + quiet.height - 1) / 8; ++row) {
                std::vector<std::string> cells =
                    testing::cellsOf(screen[static_cast<std::size_t>(row)]);
                for (int column = quiet.x / 8; column <= (quiet.x + quiet.width - 1) / 8;
                     ++column) {
                    const std::string& cell = cells[static_cast<std::size_t>(column)];
                    ASSERT_TRUE(cell == " " || cell == "\u2592")
                        << keys.substr(0, 20) << " at " << promptName(*prompt) << ", row "
                        << row + 1 << " column " << column + 1 << ": "
                        << screen[static_cast<std::size_t>(row)];
                }
            }
        }
    }
    EXPECT_GT(looked, 100) << "too few waits at prompts with a quiet part";
    // Every screen a notice may stand over was looked at: the tally's hands
    // and the game's result (continue), the totals (another-round).
    for (Prompt prompt : {Prompt::Turn, Prompt::Menu, Prompt::Rules, Prompt::Help, Prompt::Continue,
                          Prompt::AnotherRound}) {
        EXPECT_GT(lookedAt[prompt], 0) << promptName(prompt) << " was never looked at";
    }
}

// Every prompt that stands over the game's text names a part without text
// for a notice, as tall as a caption's line at least (a row and its margins).
TEST(KeyCaps, EveryScreenWithTextHasAQuietPart) {
    for (Prompt prompt : {Prompt::Turn, Prompt::Suit, Prompt::Delay, Prompt::Quit, Prompt::Menu,
                          Prompt::Rules, Prompt::Help, Prompt::Continue, Prompt::AnotherRound}) {
        const ScreenArea quiet = promptCaps(prompt, Suit::Spades).quiet;
        EXPECT_GE(quiet.height, 16) << promptName(prompt);
        EXPECT_GE(quiet.width, 160) << promptName(prompt);
        EXPECT_LE(quiet.y + quiet.height, 192) << promptName(prompt) << " reaches the message line";
    }
}

}  // namespace
}  // namespace skel
