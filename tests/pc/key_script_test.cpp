#include "pc/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skel {
namespace {

const std::string kLeft{kLeftArrowKey};
const std::string kRight{kRightArrowKey};

TEST(KeyScript, BurstsAndNamedKeys) {
    std::string error;
    auto script = parseKeyScript("  2 d+D\nEnter\tLeft+Right+Plus F10 q ", error);
    ASSERT_TRUE(script) << error;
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
        auto text = keyTextFromName(name);
        ASSERT_TRUE(text) << name;
        EXPECT_EQ(keyNameFromText(*text), name);
    }
    EXPECT_EQ(keyNameFromText(""), "");
}

}  // namespace
}  // namespace skel
