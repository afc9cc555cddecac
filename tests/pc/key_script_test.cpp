/*
 * Checks the translation between key names, the text a key puts in the keyboard buffer, and whole
 * key scripts. keyTextFromName and keyNameFromText are tested as inverses of each other, and
 * parseKeyScript is tested on bursts, separators and rejected words. Extended keys are built with
 * ext, so the expected values spell out the scan codes independently of the constants in keys.
 */
#include "pc/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pc/keys.h"

namespace skel {
namespace {

// An extended key as the keyboard buffer holds it: a zero, then the scan code.
std::string ext(int scanCode) {
    // Brace initialisation from characters keeps the leading zero and gives a string of length
    // two; building it from a C string would stop at that zero and give an empty one.
    return std::string{'\0', static_cast<char>(scanCode)};
}
const std::string kLeft = ext(75);
const std::string kRight = ext(77);

// The named keys of a key script with the characters and scan codes the
// harness gives them, each beside the constant the program names it by.
TEST(KeyScript, NamedKeysHaveTheHarnessCodes) {
    struct Case {
        const char* name;
        std::string_view constant;
        std::string text;
    };
    // The function keys have consecutive codes: index i of kFunctionKeys goes with scan code 59 +
    // i, so F10 at index 9 is 68.
    for (const Case& c : std::vector<Case>{
             {"Enter", keys::kEnter, std::string(1, 13)},
             {"Esc", keys::kEsc, std::string(1, 27)},
             {"Space", keys::kSpace, std::string(1, 32)},
             {"Tab", keys::kTab, std::string(1, 9)},
             {"Backspace", keys::kBackspace, std::string(1, 8)},
             {"Up", keys::kUp, ext(72)},
             {"Left", keys::kLeft, ext(75)},
             {"Right", keys::kRight, ext(77)},
             {"Down", keys::kDown, ext(80)},
             {"Home", keys::kHome, ext(71)},
             {"End", keys::kEnd, ext(79)},
             {"PgUp", keys::kPgUp, ext(73)},
             {"PgDn", keys::kPgDn, ext(81)},
             {"Ins", keys::kIns, ext(82)},
             {"Del", keys::kDel, ext(83)},
             {"F1", keys::kFunctionKeys[0], ext(59)},
             {"F2", keys::kFunctionKeys[1], ext(60)},
             {"F3", keys::kFunctionKeys[2], ext(61)},
             {"F4", keys::kFunctionKeys[3], ext(62)},
             {"F5", keys::kFunctionKeys[4], ext(63)},
             {"F6", keys::kFunctionKeys[5], ext(64)},
             {"F7", keys::kFunctionKeys[6], ext(65)},
             {"F8", keys::kFunctionKeys[7], ext(66)},
             {"F9", keys::kFunctionKeys[8], ext(67)},
             {"F10", keys::kFunctionKeys[9], ext(68)},
         }) {
        EXPECT_EQ(c.constant, c.text) << c.name;
        // The lookup may yield no value, and that compares unequal to any text, so an unknown name
        // fails here without being dereferenced.
        EXPECT_EQ(keyTextFromName(c.name), c.text) << c.name;
        EXPECT_EQ(keyNameFromText(c.text), c.name) << c.name;
    }
    // In a script the plus sign joins the keys of a burst, so the plus key itself has to be
    // written by name.
    EXPECT_EQ(keyTextFromName("Plus"), "+");
}

TEST(KeyScript, BurstsAndNamedKeys) {
    std::string error;
    // Spaces, a tab and a newline all separate words, and leading, trailing or doubled ones add no
    // empty entry: six words give six bursts.
    auto script = parseKeyScript("  2 d+D\nEnter\tLeft+Right+Plus F10 q ", error);
    ASSERT_TRUE(script) << error;
    // Must stop the test on a wrong size, since the lines below index up to 5.
    ASSERT_EQ(script->size(), 6u);
    EXPECT_EQ((*script)[0].text, "2");
    EXPECT_EQ((*script)[1].text, "d+D");
    EXPECT_EQ((*script)[1].keys, (std::vector<std::string>{"d", "D"}));
    EXPECT_EQ((*script)[2].keys, (std::vector<std::string>{"\r"}));
    EXPECT_EQ((*script)[3].keys, (std::vector<std::string>{kLeft, kRight, "+"}));
    EXPECT_EQ((*script)[4].keys, (std::vector<std::string>{std::string{'\0', 68}}));
    EXPECT_EQ((*script)[5].keys, (std::vector<std::string>{"q"}));
}

TEST(KeyScript, RejectsWhatIsNoKey) {
    struct Case {
        const char* name;
        const char* script;
    };
    // Names are matched by exact spelling and case, and a plus must have a key on both sides. Each
    // refusal must also fill in the error text.
    for (const Case& c : std::vector<Case>{{"unknown name", "Return"},
                                           {"lone plus", "+"},
                                           {"trailing plus", "d+"},
                                           {"lower-case name", "enter"}}) {
        std::string error;
        EXPECT_FALSE(parseKeyScript(c.script, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(KeyScript, KeyNamesRoundTrip) {
    for (const char* name : {"Enter", "Esc",  "Space", "Tab", "Backspace", "Plus", "Up",  "Left",
                             "Right", "Down", "Home",  "End", "PgUp",      "PgDn", "Ins", "Del",
                             "F1",    "F10",  "d",     "Q",   "4",         "?"}) {
        // A single character such as "d" or "?" is its own name, so it goes through the same round
        // trip as the named keys.
        auto text = keyTextFromName(name);
        ASSERT_TRUE(text) << name;
        EXPECT_EQ(keyNameFromText(*text), name);
    }
    // Empty text, which stands for no key, has an empty name.
    EXPECT_EQ(keyNameFromText(""), "");
}

}  // namespace
}  // namespace skel
