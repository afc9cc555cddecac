/*
 * Runs the settings through their text form, their file, their path and the command line,
 * comparing whole Settings values, so that a stray change to a field no test names still shows.
 * Parsing and loading give back a usable Settings and append one message per fault to a list the
 * caller passes in, so the tests check both results together. The tests that touch the disk share
 * a fixture that gives each its own temporary folder.
 */
#include "host/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/run_options.h"

namespace skel {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A settings file of every kind of setting, one of each changed from its
// default, so that a setting read into the wrong field shows.
Settings changedSettings() {
    Settings s;
    s.volume = 3;
    s.muted = true;
    s.fullScreen = false;
    s.scaling = WindowScaling::Square;
    s.captions = false;
    s.captionSize = 3;
    s.speech = true;
    s.speechRate = -40;
    s.speechVolume = 70;
    s.keys = {{"D", "K"}, {"Enter", "Space"}, {"Left", "F5"}};
    // A swap of two buttons is allowed, since each host button still does one part: B does A's and
    // A does B's.
    s.pad = {{PadButton::A, PadButton::B}, {PadButton::B, PadButton::A}};
    return s;
}

TEST(Settings, TheFileWrittenReadsBackTheSame) {
    // The defaults go through as well, so empty key and pad maps must also be written in a form
    // that reads back without a message.
    for (const Settings& s : {Settings{}, changedSettings()}) {
        std::vector<std::string> problems;
        EXPECT_EQ(parseSettings(settingsText(s), problems), s) << settingsText(s);
        EXPECT_THAT(problems, ElementsAre());
    }
}

// Each bad line is named with its reason, and every other line still counts.
TEST(Settings, ABadLineIsNamedAndTheOthersKept) {
    struct Case {
        std::string name;
        std::string badLine;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"unknown setting", "colour = red", "line 3: unknown setting 'colour' in [sound]"},
        {"bad number", "volume = 11",
         "line 3: bad value '11' for volume in [sound] (a whole number 0 to 10)"},
        {"bad word", "mute = perhaps",
         "line 3: bad value 'perhaps' for mute in [sound] (yes or no)"},
        {"no equals sign", "volume 4", "line 3: not a setting (name = value) or a [section]"},
        {"unknown section", "[colours]", "line 4: unknown setting 'mute' in [colours]"},
        {"too long", "volume = " + std::string(300, '1'), "line 3: longer than 198 characters"},
    };
    for (const Case& c : cases) {
        std::string text = "[sound]\nvolume = 4\n" + c.badLine +
                           "\nmute = yes\n[captions]\nshow = no\n[keys]\nD = K\n";
        std::vector<std::string> problems;
        // A refused value leaves what an earlier line set: after "volume = 4", the line "volume =
        // 11" neither clamps to 10 nor goes back to the default.
        Settings s = parseSettings(text, problems);
        EXPECT_THAT(problems, ElementsAre(c.message)) << c.name;
        // A bad section takes its own lines with it; the lines after the
        // next section still count.
        EXPECT_EQ(s.volume, 4) << c.name;
        // With the bad heading in place, "mute = yes" belongs to [colours] and is dropped, so
        // muted keeps its default of false.
        EXPECT_EQ(s.muted, c.name != "unknown section") << c.name;
        EXPECT_FALSE(s.captions) << c.name;
        EXPECT_EQ(s.keys, (std::map<std::string, std::string>{{"D", "K"}})) << c.name;
    }
}

TEST(Settings, KeysAndButtonsAreNamedAndEachTypesOneThing) {
    std::vector<std::string> problems;
    // Names match in either case and are stored in one spelling, so "d = k" is kept as D and K.
    // When two lines give the same host key or button, the first one stands and the later is
    // refused: S loses K to D, and B loses Start to A.
    Settings s = parseSettings(
        "[keys]\nd = k\nS = k\nQ = Nothing\nCtrl = Z\nEsc = f10\n[pad]\na = start\nB = start\n"
        "Z = A\nX = Trigger\n",
        problems);
    EXPECT_EQ(s.keys, (std::map<std::string, std::string>{{"D", "K"}, {"Esc", "F10"}}));
    EXPECT_EQ(s.pad, (std::map<PadButton, PadButton>{{PadButton::A, PadButton::Start}}));
    EXPECT_THAT(problems,
                ElementsAre("line 3: K already types another game key",
                            "line 4: bad value 'Nothing' for Q in [keys] (a key name such as K, "
                            "Enter or F5)",
                            "line 5: unknown game key 'Ctrl' in [keys]",
                            "line 9: Start already does another button's part",
                            "line 10: unknown pad button 'Z' in [pad]",
                            "line 11: bad value 'Trigger' for X in [pad] (A, B, X, Y, Back, "
                            "Start, Up, Down, Left or Right)"));
}

// Gives each test an empty folder named after the process and the test, so that runs side by side
// do not meet. What an earlier run left under the same name is removed first. The path helper is
// of use only once SetUp has set the folder.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("skel-settings-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Removing the entries needs write and search permission on the folder, so the owner's are
        // put back before the removal.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(SettingsFile, SavedWholeAndLoadedAgain) {
    // Neither "made" nor "here" exists yet, so the save has to create both folders.
    std::string file = path("made/here/settings.ini");
    std::string error;
    ASSERT_TRUE(saveSettings(file, changedSettings(), error)) << error;
    std::vector<std::string> problems;
    EXPECT_EQ(loadSettings(file, problems), changedSettings());
    EXPECT_THAT(problems, ElementsAre());
    // Written through a new file renamed over the old: nothing else is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "made/here"), fs::directory_iterator()),
              1);
}

// A file that cannot be read at all gives the defaults and one message; a
// missing one is no fault.
TEST_F(SettingsFile, AFileThatCannotBeReadGivesTheDefaultsAndItsReason) {
    fs::create_directory(path("folder"));
    // Opening a fifo to read waits for a writer, and none ever comes here, so a reader that opened
    // it the plain way would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    // The left side of the comma creates the empty file, the right side gives its path, and the
    // file is then stretched to 1,048,576 bytes without writing them.
    std::filesystem::resize_file((std::ofstream(path("huge")), path("huge")), 1 << 20);
    // A valid file, used below as if it were a folder: the path "text/below" fails with the
    // system's own reason.
    std::ofstream(path("text")) << "[sound]\nvolume = 2\n";
    struct Case {
        std::string file;
        std::vector<std::string> problems;
    };
    for (const Case& c : std::vector<Case>{
             {path("missing"), {}},
             {path("folder"), {"cannot read it: a folder, not a file"}},
             {path("fifo"), {"cannot read it: not a regular file"}},
             {path("huge"), {"cannot read it: larger than a settings file can be"}},
             {path("text") + "/below", {"cannot read it: Not a directory"}},
         }) {
        std::vector<std::string> problems;
        EXPECT_EQ(loadSettings(c.file, problems), Settings{}) << c.file;
        EXPECT_EQ(problems, c.problems) << c.file;
    }
}

// A file its owner may not read, read by a user who is not root (root reads
// anything): a child process gives up root first when it has it.
TEST_F(SettingsFile, AnUnreadableFileGivesTheDefaultsAndItsReason) {
    std::string file = path("settings.ini");
    std::ofstream(file) << "[sound]\nvolume = 2\n";
    fs::permissions(file, fs::perms::none);
    // The child may run as another user, who must be able to pass through the folder; the refusal
    // then comes from the file's own permissions.
    fs::permissions(dir_, fs::perms::all);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Status 3 tells a failure here from a wrong result, which is 1.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::vector<std::string> problems;
        Settings s = loadSettings(file, problems);
        bool told = problems == std::vector<std::string>{"cannot read it: Permission denied"};
        // The child reports by its status alone, since a failed expectation in it would not reach
        // the parent. _exit leaves without running the exit handlers copied from the test program.
        _exit(s == Settings{} && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SettingsFile, KeptUnderTheConfigFolder) {
    struct Case {
        const char* config;  // nullptr: unset
        const char* home;
        std::string path;
    };
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned; afterwards the
    // pointers only tell whether the variable was set.
    std::string keptConfig = savedConfig ? savedConfig : "";
    std::string keptHome = savedHome ? savedHome : "";
    // A relative XDG_CONFIG_HOME counts as unset, so the last two cases give the same path under
    // HOME.
    for (const Case& c : std::vector<Case>{
             {"/cfg", "/home/p", "/cfg/skelvandrium/settings.ini"},
             {nullptr, "/home/p", "/home/p/.config/skelvandrium/settings.ini"},
             {"relative", "/home/p", "/home/p/.config/skelvandrium/settings.ini"},
         }) {
        if (c.config) {
            setenv("XDG_CONFIG_HOME", c.config, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        setenv("HOME", c.home, 1);
        // This must not be a fatal assertion, which would return before the environment is put
        // back.
        EXPECT_EQ(settingsPath(), c.path);
    }
    if (savedConfig) {
        setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    if (savedHome) setenv("HOME", keptHome.c_str(), 1);
}

// An option of the command line wins for its run; the rest is kept as read.
TEST(Settings, AnOptionGivenWinsForItsRun) {
    struct Case {
        std::vector<std::string> args;
        Settings run;
    };
    Settings kept = changedSettings();
    // These three are set opposite to what the options below ask for, so that each option makes a
    // visible change.
    kept.fullScreen = true;
    kept.captions = true;
    kept.speech = false;
    // Builds the expected settings from the kept ones with one change, so a case also fails if its
    // option touches another field.
    auto with = [&](auto change) {
        Settings s = kept;
        change(s);
        return s;
    };
    for (const Case& c : std::vector<Case>{
             {{}, kept},
             {{"--window"}, with([](Settings& s) { s.fullScreen = false; })},
             {{"--scaling", "nearest"},
              with([](Settings& s) { s.scaling = WindowScaling::Nearest; })},
             {{"--no-captions"}, with([](Settings& s) { s.captions = false; })},
             {{"--speech", "--scale", "2"}, with([](Settings& s) { s.speech = true; })},
         }) {
        std::string error;
        std::optional<RunOptions> options = parseRunOptions(c.args, error);
        // Stops here on a refused command line, as the options are read through the optional next.
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(settingsForRun(kept, *options), c.run) << ::testing::PrintToString(c.args);
    }
}

TEST(Settings, KeyNamesAndTextsGoBothWays) {
    for (std::string name : {"Enter", "Esc", "Space", "F1", "F10", "Left", "K", "7", "Plus"}) {
        EXPECT_EQ(keyNameOf(keyTextOf(name)), name);
    }
    // A letter's name is its capital, whichever case comes in, and the text of "k" is "K" too.
    EXPECT_EQ(keyNameOf("k"), "K");
    EXPECT_EQ(keyTextOf("k"), "K");
    // An empty name means the key cannot be named in the file; "=" and "[" would clash with its
    // own syntax.
    for (std::string text : {";", "=", "#", "[", "\x01", "ab", ""}) EXPECT_EQ(keyNameOf(text), "");
    EXPECT_THAT(settingsText(changedSettings()), HasSubstr("D = K\n"));
}

}  // namespace
}  // namespace skel
