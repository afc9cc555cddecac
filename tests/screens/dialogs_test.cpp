// The three dialogs of row 25 on an in-process machine whose row 25 is filled
// with distinct letters first, so that every blanked column shows.

#include "screens/dialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/services.h"
#include "state/game_state.h"
#include "tests/support/headless_machine.h"

namespace skel {
namespace {

using skel::testing::freshMachine;
using skel::testing::scriptOf;

const std::string kFill = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";

// Row 25: blanks over columns 1..blanks, then what is left of the fill.
std::string blankedTo(int blanks) {
    return std::string(static_cast<std::size_t>(blanks), ' ') +
           kFill.substr(static_cast<std::size_t>(blanks));
}

// Row 25: the text from the column on, the fill around it.
std::string textAt(int column, const std::string& text) {
    std::string row = kFill;
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

class RowTwentyFive : public ::testing::Test {
  protected:
    // Keeps row 25 as it stood each time a wait took a burst. A dialog that
    // waits once more than its script allows fails the test instead of
    // ending the process.
    struct Recorder : RunObserver {
        std::vector<std::string> atWaits;
        void burstTaken(const std::optional<std::string>& burst) override {
            if (!burst) throw std::runtime_error("a dialog waited for a key past the script");
            atWaits.push_back(machine().screen().asText()[24]);
        }
        void finishing() override {}
    };

    void start(const std::string& keys, bool soundOn = true, int delaySetting = 2000) {
        freshMachine(scriptOf(keys));
        machine().setObserver(&recorder);
        setGraphicsMode();
        gs.soundOn = soundOn;
        gs.delaySetting = delaySetting;
        locate(25, 1);
        printText(kFill, false);
    }

    void TearDown() override {
        if (hasMachine()) machine().setObserver(nullptr);
    }

    static std::string row25() { return machine().screen().asText()[24]; }

    Recorder recorder;
};

struct DelayCase {
    const char* name;
    const char* key;
    int delayBefore;
    const char* shown;  // the number as the question prints it
    int delayAfter;
};

TEST_F(RowTwentyFive, SetDelayAsksOnceAndSetsFiveHundredTimesADigit) {
    const DelayCase cases[] = {
        {"9 at start-up values", "9", 2000, " 4 ", 4500},
        {"1", "1", 2000, " 4 ", 500},
        {"5", "5", 2000, " 4 ", 2500},
        {"0 leaves it", "0", 2000, " 4 ", 2000},
        {"a letter leaves it", "k", 2000, " 4 ", 2000},
        {"a left arrow leaves it", "Left", 2000, " 4 ", 2000},
        {"Enter leaves it", "Enter", 2000, " 4 ", 2000},
        {"after 9 the question shows 9", "2", 4500, " 9 ", 1000},
        {"after 1 the question shows 1", "Esc", 500, " 1 ", 500},
    };
    for (const DelayCase& c : cases) {
        recorder.atWaits.clear();
        start(c.key, 1, c.delayBefore);
        setDelay();
        ASSERT_EQ(recorder.atWaits.size(), 1u) << c.name;
        EXPECT_EQ(recorder.atWaits[0],
                  std::string(9, ' ') + "Set delay (1-9):" + c.shown + kFill.substr(28))
            << c.name;
        EXPECT_EQ(gs.delaySetting, c.delayAfter) << c.name;
        EXPECT_EQ(row25(), blankedTo(30)) << c.name;
        EXPECT_TRUE(gs.soundOn) << c.name;
    }
}

// A key already in the buffer answers the question: it is not thrown away
// and the question does not wait for another.
TEST_F(RowTwentyFive, SetDelayTakesAKeyAlreadyWaiting) {
    start("p+9 3");
    ASSERT_EQ(waitKey(Prompt::Turn), "p");
    setDelay();
    EXPECT_EQ(recorder.atWaits.size(), 1u);
    EXPECT_EQ(gs.delaySetting, 4500);
    EXPECT_EQ(row25(), blankedTo(30));
}

struct SoundCase {
    const char* name;
    bool soundBefore;
    bool soundAfter;
    const char* text;
};

TEST_F(RowTwentyFive, ToggleSoundFlipsTheSettingAndSaysSo) {
    const SoundCase cases[] = {
        {"on to off", true, false, "Sound Off"},
        {"off to on", false, true, "Sound On"},
    };
    for (const SoundCase& c : cases) {
        recorder.atWaits.clear();
        start("", c.soundBefore);
        toggleSound();
        EXPECT_EQ(gs.soundOn, c.soundAfter) << c.name;
        EXPECT_EQ(row25(), textAt(1, c.text + std::string(25 - std::string(c.text).size(), ' ')))
            << c.name;
        EXPECT_TRUE(recorder.atWaits.empty()) << c.name << ": toggling waited for a key";
        EXPECT_EQ(gs.delaySetting, 2000) << c.name;
    }
}

TEST_F(RowTwentyFive, ToggleSoundTwiceReturnsToOn) {
    start("");
    toggleSound();
    toggleSound();
    EXPECT_TRUE(gs.soundOn);
    EXPECT_EQ(row25(), textAt(1, "Sound On                 "));
}

struct QuitCase {
    const char* name;
    const char* keys;
    const char* lastKey;
    std::size_t waits;
};

const std::string kQuitQuestion = "Do you really want to quit (Y/N)? ";

TEST_F(RowTwentyFive, ConfirmQuitWaitsForYesOrNo) {
    const QuitCase cases[] = {
        {"y", "y", "Q", 1},
        {"Y", "Y", "Q", 1},
        {"n", "n", "n", 1},
        {"N", "N", "N", 1},
        {"other keys are ignored", "Enter q Q x Space Left Esc 1 y", "Q", 9},
        {"a no after ignored keys", "Right d n", "n", 3},
    };
    for (const QuitCase& c : cases) {
        recorder.atWaits.clear();
        start(c.keys);
        gs.lastKey = "q";
        confirmQuit();
        EXPECT_EQ(gs.lastKey, c.lastKey) << c.name;
        ASSERT_EQ(recorder.atWaits.size(), c.waits) << c.name;
        for (std::size_t i = 0; i < c.waits; ++i) {
            EXPECT_EQ(recorder.atWaits[i], std::string(3, ' ') + kQuitQuestion + kFill.substr(37))
                << c.name << ", wait " << i + 1;
        }
        EXPECT_EQ(row25(), blankedTo(38)) << c.name;
        EXPECT_TRUE(gs.soundOn) << c.name;
        EXPECT_EQ(gs.delaySetting, 2000) << c.name;
    }
}

// Keys typed before the question are thrown away, so a "y" that came with
// the Q cannot end the game.
TEST_F(RowTwentyFive, ConfirmQuitDiscardsKeysTypedBeforeIt) {
    start("q+y+Y n");
    ASSERT_EQ(waitKey(Prompt::Turn), "q");
    gs.lastKey = "q";
    confirmQuit();
    EXPECT_EQ(gs.lastKey, "n");
    EXPECT_EQ(recorder.atWaits.size(), 2u);
    EXPECT_EQ(pollKey(), "");
}

}  // namespace
}  // namespace skel
