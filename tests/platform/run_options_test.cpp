/*
 * Passes argument lists to the command-line parser and checks what comes back: the option values,
 * or a refusal with its error text. parseRunOptions hands the reason for a refusal back through
 * the string passed to it, so the failure messages print that string. The help text is checked
 * against the same parser by turning its option lines into arguments. The time parser is also
 * tested by itself, at both ends of the day and with malformed input.
 */
#include "run_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace skel {
namespace {

TEST(RunOptions, ReadsEveryOption) {
    std::string error;
    auto options =
        parseRunOptions({"--window", "--scale", "3", "--headless", "--keys", "2 d", "--time",
                         "00:00:59", "--trace", "t.jsonl", "--screen-text", "-", "--screenshot",
                         "s.png", "--data-dir", "dir", "--screenshot-dir", "shots", "--speech"},
                        error);
    // Stops here on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->window);
    EXPECT_EQ(options->scale, 3);
    EXPECT_TRUE(options->headless);
    // The script "2 d" is split at the space into two entries.
    EXPECT_EQ(options->script.size(), 2u);
    EXPECT_EQ(options->startSecondOfDay, 59);
    EXPECT_EQ(options->traceFile, "t.jsonl");
    EXPECT_EQ(options->screenTextFile, "-");
    EXPECT_EQ(options->screenshotFile, "s.png");
    EXPECT_EQ(options->dataDir, "dir");
    EXPECT_EQ(options->screenshotDir, "shots");
    EXPECT_TRUE(options->speech);
    // An empty argument list is accepted and leaves speech off, so the true above must come from
    // --speech.
    EXPECT_FALSE(parseRunOptions({}, error)->speech);
    EXPECT_FALSE(options->help);
    EXPECT_FALSE(options->version);
}

TEST(RunOptions, ShortFormsOfHelpAndVersion) {
    std::string error;
    auto help = parseRunOptions({"-h"}, error);
    ASSERT_TRUE(help) << error;
    EXPECT_TRUE(help->help);
    auto version = parseRunOptions({"-V"}, error);
    ASSERT_TRUE(version) << error;
    EXPECT_TRUE(version->version);
    EXPECT_FALSE(parseRunOptions({"-v"}, error)) << "only the capital V is the version";
}

// Every option line of the help names options the parser takes, with a value
// where the line shows one, so the help cannot drift from what is accepted.
TEST(RunOptions, EveryHelpLineNamesAnAcceptedOption) {
    const std::map<std::string, std::string> samples = {{"N", "2"},
                                                        {"SCRIPT", "d"},
                                                        {"FILE", "/dev/null"},
                                                        {"DIR", "dir"},
                                                        {"HH:MM:SS", "12:00:00"}};
    std::istringstream help(usageText());
    std::string line;
    std::vector<std::string> named;
    while (std::getline(help, line)) {
        if (line.rfind("  -", 0) != 0) continue;
        EXPECT_LE(line.size(), 80u) << line;
        // The option names end at the first double space. In "  -h, --help  text" that is at index
        // 12, so 10 characters are taken from index 2. Without a double space the rest of the line
        // is taken.
        std::string field = line.substr(2, line.find("  ", 2) - 2);
        std::istringstream forms(field);
        std::string form;
        // Each spelling between commas is parsed separately, so a short form cannot hide behind a
        // valid long one.
        while (std::getline(forms, form, ',')) {
            std::istringstream words(form);
            std::vector<std::string> args;
            // Reading by words drops the space left after a comma and turns "--scale N" into
            // "--scale" and "2".
            std::string word;
            while (words >> word) args.push_back(samples.contains(word) ? samples.at(word) : word);
            named.push_back(args.front());
            std::string error;
            EXPECT_TRUE(parseRunOptions(args, error)) << line << ": " << error;
        }
    }
    // Without this check the loop above would also pass if it matched no line at all.
    for (const char* option : {"--window", "--headless", "--screenshot-dir", "-h", "--version"}) {
        EXPECT_NE(std::find(named.begin(), named.end(), option), named.end()) << option;
    }
    EXPECT_NE(usageText().find("\nKeys:\n"), std::string::npos);
}

TEST(RunOptions, UnknownOptionPointsToTheHelp) {
    std::string error;
    EXPECT_FALSE(parseRunOptions({"--fast"}, error));
    EXPECT_EQ(error, "unknown option '--fast' (try --help)");
}

TEST(RunOptions, RejectsBadInputWithItsName) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* mention;
    };
    // Each script of the "two scripts" case is a single key, so it is the repeated option that has
    // to be refused.
    for (const Case& c : std::vector<Case>{
             {"unknown option", {"--fast"}, "--fast"},
             {"missing value", {"--time"}, "--time"},
             {"bad time", {"--time", "24:00:00"}, "24:00:00"},
             {"bad scale", {"--scale", "2x"}, "2x"},
             {"zero scale", {"--scale", "0"}, "--scale"},
             {"bad key", {"--keys", "Foo"}, "Foo"},
             {"two scripts", {"--keys", "d", "--keys", "e"}, "--keys"},
             {"missing key file", {"--keys-file", "/nonexistent/keys"}, "/nonexistent/keys"},
         }) {
        std::string error;
        EXPECT_FALSE(parseRunOptions(c.args, error)) << c.name;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.name << ": " << error;
        // The message must stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
}

TEST(RunOptions, TimeOfDay) {
    // 23 * 3600 + 59 * 60 + 59 = 86399, the last second of a day counted from 0.
    EXPECT_EQ(parseTimeOfDay("23:59:59"), 86399);
    EXPECT_EQ(parseTimeOfDay("00:00:00"), 0);
    EXPECT_FALSE(parseTimeOfDay("12:60:00"));
    // The hour needs both digits, even below 10.
    EXPECT_FALSE(parseTimeOfDay("1:00:00"));
    EXPECT_FALSE(parseTimeOfDay("12-00-00"));
}

}  // namespace
}  // namespace skel
