#include "host/settings_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/key_remap.h"
#include "pc/keys.h"

namespace skel {
namespace {

using Input = SettingsPanel::Input;
using Change = SettingsPanel::Change;

// Moves down to the row that starts with the text.
void goTo(SettingsPanel& panel, const std::string& start) {
    for (std::size_t tries = 0; tries < panel.rows().size(); ++tries) {
        if (panel.spoken().starts_with(start)) return;
        panel.press(Input::Down);
    }
    FAIL() << "no row " << start;
}

// A change made in the panel is the run's and is kept; what the command
// line chose for the run alone stays out of the kept settings.
TEST(SettingsPanel, AChangeIsTheRunsAndKeptButTheCommandLinesIsNot) {
    Settings kept;
    Settings run = kept;
    run.fullScreen = false;  // --window
    run.speech = true;       // --speech
    SettingsPanel panel(run, kept);
    EXPECT_EQ(panel.spoken(), "Volume: 10 of 10");
    EXPECT_EQ(panel.press(Input::More), Change::Volume);
    EXPECT_EQ(panel.run().volume, 10) << "no louder than the loudest";
    EXPECT_EQ(panel.press(Input::Less), Change::Volume);
    EXPECT_EQ(panel.press(Input::Less), Change::Volume);
    EXPECT_EQ(panel.spoken(), "Volume: 8 of 10");
    goTo(panel, "Mute");
    EXPECT_EQ(panel.press(Input::Choose), Change::Volume);
    EXPECT_EQ(panel.spoken(), "Mute: on");
    goTo(panel, "Scaling");
    EXPECT_EQ(panel.press(Input::More), Change::Scaling);
    EXPECT_EQ(panel.spoken(), "Scaling: nearest");
    // The speech turns off and on at once: the row is the run's.
    goTo(panel, "Speech:");
    EXPECT_EQ(panel.spoken(), "Speech: on");
    EXPECT_EQ(panel.press(Input::Choose), Change::Speech);
    EXPECT_EQ(panel.spoken(), "Speech: off");
    EXPECT_FALSE(panel.run().speech);
    goTo(panel, "Speech rate");
    EXPECT_EQ(panel.spoken(), "Speech rate: as the service has it");
    EXPECT_EQ(panel.press(Input::Less), Change::Voice);
    EXPECT_EQ(panel.spoken(), "Speech rate: -10");
    Settings want = kept;
    want.volume = 8;
    want.muted = true;
    want.scaling = WindowScaling::Nearest;
    want.speechRate = -10;
    EXPECT_EQ(panel.kept(), want);
    want.fullScreen = false;
    EXPECT_EQ(panel.run(), want);
    EXPECT_EQ(panel.press(Input::Close), Change::Closed);
}

// A key row takes the next key pressed; a host key types one game key, so
// the row that had it goes back to its own; the defaults drop them all.
TEST(SettingsPanel, AKeyOrButtonIsRemappedByPressingTheNewOne) {
    SettingsPanel panel(Settings{}, Settings{});
    goTo(panel, "Key D");
    EXPECT_EQ(panel.press(Input::Choose), Change::None);
    EXPECT_TRUE(panel.waitingForKey());
    EXPECT_EQ(panel.spoken(), "Key D: press the new key");
    EXPECT_EQ(panel.keyPressed("K"), Change::Keys);
    EXPECT_EQ(panel.spoken(), "Key D: K");
    goTo(panel, "Key S");
    panel.press(Input::Choose);
    panel.keyPressed("K");
    EXPECT_EQ(panel.kept().keys, (std::map<std::string, std::string>{{"S", "K"}}));
    goTo(panel, "Key Q");
    panel.press(Input::Choose);
    EXPECT_EQ(panel.press(Input::Close), Change::None) << "Esc leaves the row as it was";
    EXPECT_FALSE(panel.waitingForKey());
    goTo(panel, "Pad A");
    panel.press(Input::Choose);
    EXPECT_TRUE(panel.waitingForButton());
    EXPECT_EQ(panel.keyPressed("K"), Change::None) << "a pad row takes a button";
    EXPECT_EQ(panel.buttonPressed(PadButton::Y), Change::Pad);
    EXPECT_EQ(panel.spoken(), "Pad A: Y");
    EXPECT_EQ(panel.run().pad, (std::map<PadButton, PadButton>{{PadButton::A, PadButton::Y}}));
    goTo(panel, "Default keys");
    EXPECT_EQ(panel.press(Input::Choose), Change::Keys);
    EXPECT_TRUE(panel.kept().keys.empty());
    EXPECT_TRUE(panel.kept().pad.empty());
}

TEST(SettingsPanel, ThePointerStandsOnARowAndStepsItByItsHalf) {
    SettingsPanel panel(Settings{}, Settings{});
    EXPECT_EQ(panel.pointAt(0, false), Change::Volume);
    EXPECT_EQ(panel.run().volume, 9);
    std::vector<std::string> rows = panel.rows();
    auto close = std::find(rows.begin(), rows.end(), "Close");
    ASSERT_NE(close, rows.end());
    EXPECT_EQ(panel.pointAt(static_cast<std::size_t>(close - rows.begin()), true), Change::Closed);
}

// In front of the host's own keys: the key given types the game key, in the
// case it was typed, the game key's own key types nothing, others are as
// they were.
TEST(KeyRemap, TheKeyGivenTypesTheGameKeyAndTheOldOneNothing) {
    KeyRemap remap({{"D", "K"}, {"Enter", "Space"}, {"Left", "F5"}});
    struct Case {
        std::string host;
        std::string game;
    };
    for (const Case& c : std::vector<Case>{
             {"k", "d"},
             {"K", "D"},
             {"d", ""},
             {"D", ""},
             {" ", std::string(keys::kEnter)},
             {std::string(keys::kEnter), ""},
             {std::string(keys::kFunctionKeys[4]), std::string(keys::kLeft)},
             {std::string(keys::kLeft), ""},
             {"s", "s"},
             {std::string(keys::kRight), std::string(keys::kRight)},
         }) {
        EXPECT_EQ(remap.gameKeyFor(c.host), c.game) << testing::PrintToString(c.host);
    }
    EXPECT_EQ(KeyRemap().gameKeyFor("d"), "d");
}

TEST(PadRemap, TheButtonGivenDoesTheButtonsPartAndTheOldOneNothing) {
    PadRemap remap(std::map<PadButton, PadButton>{{PadButton::A, PadButton::Y}});
    EXPECT_EQ(remap.buttonFor(PadButton::Y), PadButton::A);
    EXPECT_EQ(remap.buttonFor(PadButton::A), std::nullopt);
    EXPECT_EQ(remap.buttonFor(PadButton::B), PadButton::B);
}

}  // namespace
}  // namespace skel
