#include "run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skel {
namespace {

TEST(RunOptions, ReadsEveryOption) {
    std::string error;
    auto options = parseRunOptions(
        {"--window", "--scale", "3", "--headless", "--keys", "2 d", "--time", "00:00:59", "--trace",
         "t.jsonl", "--screen-text", "-", "--screenshot", "s.png", "--data-dir", "dir"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->window);
    EXPECT_EQ(options->scale, 3);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->script.size(), 2u);
    EXPECT_EQ(options->startSecondOfDay, 59);
    EXPECT_EQ(options->traceFile, "t.jsonl");
    EXPECT_EQ(options->screenTextFile, "-");
    EXPECT_EQ(options->screenshotFile, "s.png");
    EXPECT_EQ(options->dataDir, "dir");
}

TEST(RunOptions, RejectsBadInputWithItsName) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* mention;
    };
    for (const Case& c : std::vector<Case>{
             {"unknown option", {"--fast"}, "--fast"},
             {"missing value", {"--time"}, "--time"},
             {"bad time", {"--time", "24:00:00"}, "24:00:00"},
             {"bad scale", {"--scale", "2x"}, "2x"},
             {"zero scale", {"--scale", "0"}, "--scale"},
             {"unknown scaling", {"--scaling", "smooth"}, "smooth"},
             {"scaling without its value", {"--scaling"}, "--scaling"},
             {"bad key", {"--keys", "Foo"}, "Foo"},
             {"two scripts", {"--keys", "d", "--keys", "e"}, "--keys"},
             {"missing key file", {"--keys-file", "/nonexistent/keys"}, "/nonexistent/keys"},
         }) {
        std::string error;
        EXPECT_FALSE(parseRunOptions(c.args, error)) << c.name;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
}

TEST(RunOptions, ScalingIsSharpUnlessChosen) {
    struct Case {
        std::vector<std::string> args;
        WindowScaling want;
    };
    for (const Case& c : std::vector<Case>{
             {{}, WindowScaling::Sharp},
             {{"--scaling", "sharp"}, WindowScaling::Sharp},
             {{"--scaling", "nearest"}, WindowScaling::Nearest},
             {{"--window", "--scaling", "square"}, WindowScaling::Square},
         }) {
        std::string error;
        auto options = parseRunOptions(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->scaling, c.want) << (c.args.empty() ? "default" : c.args.back());
    }
}

TEST(RunOptions, TimeOfDay) {
    EXPECT_EQ(parseTimeOfDay("23:59:59"), 86399);
    EXPECT_EQ(parseTimeOfDay("00:00:00"), 0);
    EXPECT_FALSE(parseTimeOfDay("12:60:00"));
    EXPECT_FALSE(parseTimeOfDay("1:00:00"));
    EXPECT_FALSE(parseTimeOfDay("12-00-00"));
}

}  // namespace
}  // namespace skel
