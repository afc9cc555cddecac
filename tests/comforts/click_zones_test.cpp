// The texts a click stands for, read back from the screen: for each prompt a
// headless run reaches, the cells of every zone the pointer mapping has must
// hold the very text the zone's key stands for, and a left click must give
// that key on those cells and nowhere else. A text moved where it is printed
// takes its zone along; a zone that drifts from its text turns a row red.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "comforts/pointer_keys.h"
#include "engine/pause.h"
#include "pc/screen.h"
#include "tests/support/case_name.h"
#include "tests/support/game_process.h"
#include "tests/support/prompt_print.h"
#include "tests/support/screen_cells.h"
#include "tests/support/whole_game_scripts.h"

namespace skel {
namespace {

using skel::testing::cellsOf;
using skel::testing::GameRun;
using skel::testing::playHeadless;

// What a prompt shows when the game first waits at it, and the state the
// mapping reads there.
struct Shown {
    std::vector<std::string> screen;
    HandView hand;
};

void keepFirstOfEachPrompt(const GameRun& run, std::map<Prompt, Shown>& shown) {
    for (const nlohmann::json& record : run.trace) {
        auto prompt = promptFromName(record.at("prompt").get<std::string>());
        if (!prompt || shown.count(*prompt) > 0) continue;
        const nlohmann::json& state = record.at("state");
        shown[*prompt] =
            Shown{record.at("screen").get<std::vector<std::string>>(),
                  HandView{state.at("playerCount"), state.at("cursorX"), state.at("cursorY"),
                           state.at("delaySetting").get<int>() / kDelayUnit}};
    }
}

// The menu, a turn, the delay question and the quit question from one short
// run; the totals with another round from the first whole game that gets
// there. Made once for all rows.
const std::map<Prompt, Shown>& shownPrompts() {
    static const std::map<Prompt, Shown> shown = [] {
        std::map<Prompt, Shown> made;
        keepFirstOfEachPrompt(playHeadless("2 p 4 q n"), made);
        for (const auto& script : testing::wholeGameScripts()) {
            if (made.count(Prompt::AnotherRound) > 0) break;
            keepFirstOfEachPrompt(playHeadless(script.keys(), script.time), made);
        }
        return made;
    }();
    return shown;
}

// How a zone holds its text: exactly, cell for cell, or with blanks around it
// (a menu choice takes its whole row inside the border).
enum class Fit { Exact, Inside };

struct ZoneText {
    const char* name;
    Prompt prompt;
    const char* key;   // the zone's key, as the mapping names it
    const char* text;  // what its cells show
    Fit fit;

    friend void PrintTo(const ZoneText& text, std::ostream* out) { *out << text.name; }
};

const ZoneText kZoneTexts[] = {
    {"menu choice 1", Prompt::Menu, "1", "1..Read the Rules", Fit::Inside},
    {"menu choice 2", Prompt::Menu, "2", "2..Play the Game", Fit::Inside},
    {"menu choice 3", Prompt::Menu, "3", "3..Exit to Vendraquillon", Fit::Inside},
    {"Q-QUIT on the table", Prompt::Turn, "Q", "Q-QUIT", Fit::Exact},
    {"Y of the quit question", Prompt::Quit, "Y", "Y", Fit::Exact},
    {"N of the quit question", Prompt::Quit, "N", "N", Fit::Exact},
    {"1 of the delay question", Prompt::Delay, "1", "1", Fit::Exact},
    {"9 of the delay question", Prompt::Delay, "9", "9", Fit::Exact},
    {"(Q TO QUIT) under the totals", Prompt::AnotherRound, "Q", "(Q TO QUIT)", Fit::Exact},
};

const Prompt kAllPrompts[] = {Prompt::None,     Prompt::Menu,        Prompt::Rules, Prompt::Help,
                              Prompt::Turn,     Prompt::Suit,        Prompt::Quit,  Prompt::Delay,
                              Prompt::Continue, Prompt::AnotherRound};

const TextZone* zoneOfKey(const std::vector<TextZone>& zones, const std::string& key) {
    for (const TextZone& zone : zones) {
        if (zone.key == key) return &zone;
    }
    return nullptr;
}

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class ClickZones : public ::testing::TestWithParam<ZoneText> {};

TEST_P(ClickZones, ZoneHoldsItsTextAndOnlyItGivesItsKey) {
    const ZoneText& want = GetParam();
    std::vector<TextZone> zones = textZones(want.prompt);
    const TextZone* zone = zoneOfKey(zones, want.key);
    ASSERT_NE(zone, nullptr) << "no zone for " << want.key << " at the prompt";
    auto found = shownPrompts().find(want.prompt);
    ASSERT_NE(found, shownPrompts().end()) << "no run reached the prompt";
    const Shown& shown = found->second;
    ASSERT_GE(zone->row, 1);
    ASSERT_LE(zone->row, Screen::kRows);
    ASSERT_GE(zone->firstColumn, 1);
    ASSERT_LE(zone->lastColumn, Screen::kColumns);
    ASSERT_LE(zone->firstColumn, zone->lastColumn);

    std::vector<std::string> cells =
        cellsOf(shown.screen.at(static_cast<std::size_t>(zone->row - 1)));
    std::string under;
    for (int column = zone->firstColumn; column <= zone->lastColumn; ++column) {
        under += cells.at(static_cast<std::size_t>(column - 1));
    }
    std::string where = "row " + std::to_string(zone->row) + ", columns " +
                        std::to_string(zone->firstColumn) + " to " +
                        std::to_string(zone->lastColumn);
    if (want.fit == Fit::Exact) {
        EXPECT_EQ(under, want.text) << "under the zone at " << where;
    } else {
        EXPECT_EQ(trimmed(under), want.text) << "under the zone at " << where;
    }

    // Every corner of every cell: the key comes from the zone's cells only.
    std::set<std::pair<int, int>> giving;
    for (int row = 1; row <= Screen::kRows; ++row) {
        for (int column = 1; column <= Screen::kColumns; ++column) {
            for (int dx : {0, 7}) {
                for (int dy : {0, 7}) {
                    PointerEvent click{8 * (column - 1) + dx, 8 * (row - 1) + dy,
                                       PointerButton::Left};
                    if (keysForPointer(want.prompt, shown.hand, click) ==
                        std::vector<std::string>{zone->key}) {
                        giving.insert({row, column});
                    }
                }
            }
        }
    }
    std::set<std::pair<int, int>> zoneCells;
    for (int column = zone->firstColumn; column <= zone->lastColumn; ++column) {
        zoneCells.insert({zone->row, column});
    }
    EXPECT_EQ(giving, zoneCells) << "the cells a click gives " << want.key
                                 << " on, as (row, column)";
}

INSTANTIATE_TEST_SUITE_P(EveryText, ClickZones, ::testing::ValuesIn(kZoneTexts),
                         testing::CaseNamed{});

// The table above names every zone the mapping has, at every prompt.
TEST(ClickZonesTable, NamesEveryZone) {
    for (Prompt prompt : kAllPrompts) {
        for (const TextZone& zone : textZones(prompt)) {
            int rows = 0;
            for (const ZoneText& text : kZoneTexts) {
                if (text.prompt == prompt && zone.key == text.key) ++rows;
            }
            EXPECT_EQ(rows, 1) << "the zone of " << zone.key << " at "
                               << ::testing::PrintToString(prompt);
        }
    }
}

}  // namespace
}  // namespace skel
