/*
 * Checks the command line parser: what it accepts, what it refuses and the exact wording of its
 * messages. Tests pass an argument list and an error string to parseRunOptions, which gives back
 * either the options or nothing, with the reason in the string. Most work through tables of cases,
 * and the help text is itself parsed to hold it to the options the parser takes. Key files are
 * tried with real files in a temporary folder, and the number and time readers are also called
 * directly.
 */
#include "host/run_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace skel {
namespace {

TEST(RunOptions, ReadsEveryOption) {
    std::string error;
    auto options =
        parseRunOptions({"--window", "--scale", "3", "--keys", "2 d", "--time", "00:00:59",
                         "--trace", "t.jsonl", "--screen-text", "-", "--screenshot", "s.png",
                         "--data-dir", "dir", "--screenshot-dir", "shots", "--speech"},
                        error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->window);
    EXPECT_EQ(options->scale, 3);
    EXPECT_FALSE(options->headless);
    // The script 2 d splits at the blank into two entries.
    EXPECT_EQ(options->script.size(), 2u);
    EXPECT_EQ(options->startSecondOfDay, 59);
    EXPECT_EQ(options->traceFile, "t.jsonl");
    EXPECT_EQ(options->screenTextFile, "-");
    EXPECT_EQ(options->screenshotFile, "s.png");
    EXPECT_EQ(options->dataDir, "dir");
    EXPECT_EQ(options->screenshotDir, "shots");
    EXPECT_TRUE(options->speech);
    EXPECT_FALSE(parseRunOptions({}, error)->speech);
    // Options left out of the long call above keep their defaults, so the flags not given there
    // are checked as false.
    EXPECT_FALSE(options->startAfresh);
    EXPECT_TRUE(parseRunOptions({"--new", "--window"}, error)->startAfresh);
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
    // --keys-file reads its file, which must be a regular one.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("skel-help-" + std::to_string(getpid())))
            .string();
    // The file has to hold a valid script, since the parser reads it while it handles the option.
    std::ofstream(file) << "d\n";
    // Maps each placeholder word of the help to a value the parser accepts. A new placeholder has
    // to be added here, or the word itself is passed as the value.
    const std::map<std::string, std::string> samples = {
        {"N", "2"},     {"SCRIPT", "d"},          {"FILE", file},
        {"DIR", "dir"}, {"HH:MM:SS", "12:00:00"}, {"MODE", "sharp"}};
    std::istringstream help(usageText());
    std::string line;
    std::vector<std::string> named;
    while (std::getline(help, line)) {
        // Option lines are known by two blanks and a dash; headings and continuation lines are
        // passed over.
        if (line.rfind("  -", 0) != 0) continue;
        EXPECT_LE(line.size(), 80u) << line;
        // Keeps what lies between the indent and the next double blank. From a line such as "  -h,
        // --help  Show this" it takes "-h, --help", so the help has to part options from their
        // description by at least two blanks.
        std::string field = line.substr(2, line.find("  ", 2) - 2);
        std::istringstream forms(field);
        std::string form;
        // Each form is parsed alone, because the short and long forms together are refused as
        // given twice. Reading by words also drops the blank after the comma.
        while (std::getline(forms, form, ',')) {
            std::istringstream words(form);
            std::vector<std::string> args;
            std::string word;
            while (words >> word) args.push_back(samples.contains(word) ? samples.at(word) : word);
            named.push_back(args.front());
            std::string error;
            EXPECT_TRUE(parseRunOptions(args, error)) << line << ": " << error;
        }
    }
    // Guards against a loop that matched nothing: if the layout of the help changed, the checks
    // above would pass without running, but these names would be missing.
    for (const char* option : {"--window", "--headless", "--screenshot-dir", "-h", "--version"}) {
        EXPECT_NE(std::find(named.begin(), named.end(), option), named.end()) << option;
    }
    EXPECT_NE(usageText().find("\nKeys:\n"), std::string::npos);
    std::filesystem::remove(file);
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
        // A part the message has to contain, not the whole of it; the exact wording is left to
        // other tests.
        const char* mention;
    };
    // Conflicting flags appear in either order, as with --headless before --window and --scale
    // before --headless, since a conflict can be judged only once all arguments are known. The
    // shared-file cases spell one path in two ways: out and ./out, or /tmp/../tmp/x and /tmp/x,
    // have to count as the same file.
    for (const Case& c : std::vector<Case>{
             {"unknown option", {"--fast"}, "--fast"},
             {"missing value", {"--time"}, "--time"},
             {"bad time", {"--time", "24:00:00"}, "24:00:00"},
             {"bad scale", {"--scale", "2x"}, "2x"},
             {"zero scale", {"--scale", "0"}, "--scale"},
             {"scale past int", {"--scale", "99999999999"}, "99999999999"},
             {"empty scale", {"--scale", ""}, "--scale"},
             {"unknown scaling", {"--scaling", "smooth"}, "smooth"},
             {"scaling without its value", {"--scaling"}, "--scaling"},
             {"bad key", {"--keys", "Foo"}, "Foo"},
             {"two scripts", {"--keys", "d", "--keys", "e"}, "--keys"},
             {"a repeated flag", {"--window", "--window"}, "--window given twice"},
             {"a repeated value",
              {"--time", "12:00:00", "--time", "13:00:00"},
              "--time given twice"},
             {"help in both forms", {"-h", "--help"}, "--help given twice"},
             {"window and headless", {"--headless", "--window"}, "--window asks for a window"},
             {"scale headless", {"--scale", "2", "--headless"}, "--scale asks for a window"},
             {"screenshots headless", {"--headless", "--screenshot-dir", "d"}, "--screenshot-dir"},
             {"captions headless",
              {"--no-captions", "--headless"},
              "--no-captions asks for a window"},
             {"captions off twice",
              {"--no-captions", "--no-captions"},
              "--no-captions given twice"},
             {"trace and screen text on one file",
              {"--trace", "out", "--screen-text", "out"},
              "--trace and --screen-text name the same file 'out'"},
             {"screen text and screenshot on one file",
              {"--screen-text", "out", "--screenshot", "./out"},
              "--screen-text and --screenshot name the same file 'out'"},
             {"trace and screenshot on one file",
              {"--trace", "/tmp/../tmp/x", "--screenshot", "/tmp/x"},
              "--trace and --screenshot name the same file"},
             {"missing key file", {"--keys-file", "/nonexistent/keys"}, "/nonexistent/keys"},
             {"a new game headless", {"--headless", "--new"}, "--new drops the game"},
             {"a new game with a script", {"--new", "--keys", ""}, "a key script runs never"},
             {"a new game twice", {"--new", "--new"}, "--new given twice"},
         }) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(parseRunOptions(c.args, error)) << c.name;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.name << ": " << error;
        // A refusal has to fit on one line.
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
        // The default case has no arguments, and back() on an empty vector is undefined, hence the
        // test first.
        EXPECT_EQ(options->scaling, c.want) << (c.args.empty() ? "default" : c.args.back());
    }
}

// Every option that takes a value, with a good value for it (but --keys,
// whose empty script is a script of no keys).
const std::vector<std::vector<std::string>> kValueOptions = {
    {"--scale", "2"},        {"--time", "12:00:00"},        {"--trace", "t"},
    {"--screen-text", "s"},  {"--screenshot", "p"},         {"--data-dir", "d"},
    {"--scaling", "square"}, {"--screenshot-dir", "shots"},
};

TEST(RunOptions, RefusesAnEmptyValueForEveryOption) {
    for (const auto& option : kValueOptions) {
        std::string error;
        // The good value has to pass first; otherwise the refusal below might be about the option
        // and not its empty value.
        ASSERT_TRUE(parseRunOptions(option, error)) << option[0] << ": " << error;
        EXPECT_FALSE(parseRunOptions({option[0], ""}, error)) << option[0];
        EXPECT_EQ(error, "empty value for " + option[0]);
    }
    std::string error;
    // Tried apart from the table because a good value for it would need a file that exists.
    EXPECT_FALSE(parseRunOptions({"--keys-file", ""}, error));
    EXPECT_EQ(error, "empty value for --keys-file");
    // An empty key script is a script of no keys, like one of blanks.
    auto noKeys = parseRunOptions({"--keys", ""}, error);
    ASSERT_TRUE(noKeys) << error;
    EXPECT_TRUE(noKeys->script.empty());
}

TEST(RunOptions, WholeNumbersAreDigitsOnly) {
    struct Case {
        const char* text;
        // Empty where the text has to be refused.
        std::optional<int> want;
    };
    // The range 1 to 16 includes both ends, so 16 passes while 0 and 17 do not. Leading zeros are
    // still decimal, 007 being 7, but blanks, signs, points and a hex prefix are refused even
    // where a looser reader such as strtol would take them. The last text is too big for a 64-bit
    // integer and has to be refused, not wrapped into the range.
    for (const Case& c : std::vector<Case>{
             {"1", 1},
             {"16", 16},
             {"007", 7},
             {"0", std::nullopt},
             {"17", std::nullopt},
             {"", std::nullopt},
             {" 2", std::nullopt},
             {"2 ", std::nullopt},
             {"\t2", std::nullopt},
             {"+2", std::nullopt},
             {"-2", std::nullopt},
             {"2.0", std::nullopt},
             {"0x2", std::nullopt},
             {"99999999999999999999", std::nullopt},
         }) {
        EXPECT_EQ(parseWholeNumber(c.text, 1, 16), c.want) << "'" << c.text << "'";
        std::string error;
        // The same text goes through --scale, which has the same range, so the option and the
        // reader cannot come to disagree.
        auto options = parseRunOptions({"--scale", c.text}, error);
        if (c.want) {
            ASSERT_TRUE(options) << c.text << ": " << error;
            EXPECT_EQ(options->scale, *c.want) << c.text;
        } else {
            EXPECT_FALSE(options) << "'" << c.text << "'";
        }
    }
}

TEST(RunOptions, ControlBytesInMessagesAreShownEscaped) {
    struct Case {
        std::vector<std::string> args;
        const char* want;
    };
    // Each control byte comes out as a backslash, an x and two capital hex digits: a line feed as
    // \x0A, DEL as \x7F. Raw bytes could move the cursor or break the message over lines in a
    // terminal. The key script case quotes the text twice, as key and as burst, and both places
    // have to be escaped.
    for (const Case& c : std::vector<Case>{
             {{"--fa\x1b[2Jst"}, "unknown option '--fa\\x1B[2Jst' (try --help)"},
             {{"--time", "12:00\n:00"}, "bad value for --time: '12:00\\x0A:00' (HH:MM:SS)"},
             {{"--scale", "2\r"}, "bad value for --scale: '2\\x0D' (a whole number 1 to 16)"},
             {{"--keys", "d\x7f"},
              "bad key script for --keys: unknown key name 'd\\x7F' in burst "
              "'d\\x7F'"},
             {{"--keys-file", "/nonexistent/\x07"},
              "cannot read key file '/nonexistent/\\x07': No such file or directory"},
         }) {
        std::string error;
        EXPECT_FALSE(parseRunOptions(c.args, error)) << c.want;
        EXPECT_EQ(error, c.want);
    }
}

class KeyFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number keeps test processes that run at the same time in separate folders.
        dir_ =
            std::filesystem::temp_directory_path() / ("skel-keyfile-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(KeyFile, OnlyARegularFileOfSensibleSizeIsRead) {
    // Line ends part entries just as blanks do, so this file gives three: 2, d and d.
    std::ofstream(path("keys")) << "2 d\nd\n";
    std::filesystem::create_directory(path("folder"));
    // Opening a FIFO for reading waits for a writer, and none comes here, so a parser that simply
    // opened it would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    // The comma first creates the empty file through a temporary stream, then gives its path to
    // resize_file. That stretches it to 9 MiB, one over the limit, without writing the bytes.
    std::filesystem::resize_file((std::ofstream(path("huge")), path("huge")), 9u << 20);
    // 8u << 20 is 8388608 bytes, exactly the limit of 8 MiB.
    std::ofstream(path("limit")) << std::string(8u << 20, ' ');
    struct Case {
        std::string file;
        const char* why;  // nullptr: read
    };
    // /dev/zero never reaches an end, so it has to be refused by its kind and not by counting what
    // was read. A folder has a message of its own, apart from other things that are not regular
    // files.
    for (const Case& c : std::vector<Case>{
             {path("keys"), nullptr},
             {path("folder"), "a folder, not a file"},
             {path("fifo"), "not a regular file"},
             {"/dev/zero", "not a regular file"},
             {path("huge"), "larger than 8 MiB"},
             {path("missing"), "No such file or directory"},
         }) {
        std::string error;
        auto options = parseRunOptions({"--keys-file", c.file}, error);
        if (c.why == nullptr) {
            ASSERT_TRUE(options) << c.file << ": " << error;
            EXPECT_EQ(options->script.size(), 3u);
        } else {
            EXPECT_FALSE(options) << c.file;
            EXPECT_EQ(error, "cannot read key file '" + c.file + "': " + c.why);
        }
    }
    // A file of exactly the limit is still read.
    std::string error;
    auto blanks = parseRunOptions({"--keys-file", path("limit")}, error);
    ASSERT_TRUE(blanks) << error;
    // Blanks alone make a script of no keys, so success shows in the returned options and not in
    // the script's length.
    EXPECT_TRUE(blanks->script.empty());
}

TEST(RunOptions, MessagesStayShort) {
    std::string error;
    EXPECT_FALSE(parseRunOptions({"--keys", "2 " + std::string(100000, 'x')}, error));
    // rfind with position 0 looks only at the start, which makes this a test of the prefix.
    EXPECT_EQ(error.rfind("bad key script for --keys: unknown key name 'xxx", 0), 0u) << error;
    // The bound counts the whole message in bytes, with the three dots that mark a cut included.
    EXPECT_LE(error.size(), 403u);
    // A message cut short is cut between two characters, never inside one.
    std::string accents;
    // Each round adds one accented letter, which takes two bytes in UTF-8: C3, then A9.
    for (int i = 0; i < 1000; ++i) accents += "\xC3\xA9";
    // The two leads differ by one byte, which shifts all the letters by one. A cut at a fixed byte
    // count would then split a letter in one of the two runs, whichever way the limit falls.
    for (const std::string& lead : {std::string("2 "), std::string("2 x")}) {
        EXPECT_FALSE(parseRunOptions({"--keys", lead + accents}, error));
        // Takes off the three dots to look at the last byte kept. A C3 there would be the first
        // half of a letter whose second half was cut away.
        std::string kept = error.substr(0, error.size() - 3);
        ASSERT_EQ(error.substr(kept.size()), "...");
        EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xC3)
            << lead << ": cut inside a character";
    }
}

// Two outputs may both go to the standard output, which takes them in turn.
TEST(RunOptions, OutputsMayShareOnlyTheStandardOutput) {
    std::string error;
    // The dash is exempt from the rule that two outputs may not name the same file.
    EXPECT_TRUE(parseRunOptions({"--trace", "-", "--screen-text", "-"}, error)) << error;
    EXPECT_TRUE(parseRunOptions({"--trace", "a", "--screen-text", "b", "--screenshot", "c"}, error))
        << error;
}

TEST(RunOptions, TimeOfDay) {
    // The last second of the day: 23 * 3600 + 59 * 60 + 59 = 86399.
    EXPECT_EQ(parseTimeOfDay("23:59:59"), 86399);
    // Midnight is a valid 0, so a caller has to ask whether there is a result, not whether it is
    // nonzero.
    EXPECT_EQ(parseTimeOfDay("00:00:00"), 0);
    EXPECT_FALSE(parseTimeOfDay("12:60:00"));
    // The hour needs both digits, and the parts have to be joined by colons.
    EXPECT_FALSE(parseTimeOfDay("1:00:00"));
    EXPECT_FALSE(parseTimeOfDay("12-00-00"));
}

}  // namespace
}  // namespace skel
