// The host ends the run the machine says has ended: it tells a fault, writes
// the outputs and chooses the exit status from the reason.

#include "host/run_end.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "pc/machine.h"
#include "pc/services.h"
#include "tests/support/fake_backend.h"
#include "tests/support/headless_machine.h"

namespace skel {
namespace {

namespace fs = std::filesystem;

// A machine whose game has waited for its first key, so that its outputs
// are written when the run ends.
void startedMachine(bool headless) {
    testing::TestMachine()
        .typing(testing::scriptOf("3"))
        .installOn(std::make_unique<testing::FakeBackend>(headless));
    printText("MENU", false);
    ASSERT_EQ(waitKey(Prompt::Menu), "3");
}

struct StatusCase {
    const char* name;
    RunEnded ended;
    bool headless;
    int want;
    std::string err;
};

TEST(RunEnd, TheReasonChoosesTheExitStatus) {
    const StatusCase cases[] = {
        {"quit", {.reason = EndReason::Quit}, false, 0, ""},
        {"script used up", {.reason = EndReason::ScriptUsedUp}, true, 0, ""},
        {"stopped headless",
         {.reason = EndReason::StopSignal, .signalNumber = SIGTERM},
         true,
         128 + SIGTERM,
         ""},
        {"stopped in a window",
         {.reason = EndReason::StopSignal, .signalNumber = SIGINT},
         false,
         0,
         ""},
        {"bad data file",
         {.reason = EndReason::Fault, .faultFile = "data/a\tb.DAT", .fault = "too short"},
         true,
         1,
         "skelvandrium: data/a\\x09b.DAT: too short\n"},
        {"fault told already", {.reason = EndReason::Fault}, true, 1, ""},
    };
    for (const StatusCase& c : cases) {
        startedMachine(c.headless);
        ::testing::internal::CaptureStderr();
        int status = endOfRun(machine(), c.ended);
        EXPECT_EQ(status, c.want) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err) << c.name;
        installMachine(nullptr);
    }
}

// The screen text is written as the run ends, and again for the next run:
// each run leaves its own.
TEST(RunEnd, EveryRunWritesItsScreenTextAsItEnds) {
    fs::path screenText =
        fs::temp_directory_path() / ("skel-run-end-" + std::to_string(getpid()) + ".txt");
    setRunOutputs(RunOutputs{.screenTextFile = screenText.string()});
    for (const char* shown : {"FIRST", "SECOND"}) {
        fs::remove(screenText);
        startedMachine(true);
        locate(1, 1);
        printText(shown, false);
        EXPECT_EQ(endOfRun(machine(), RunEnded{.reason = EndReason::Quit}), 0) << shown;
        std::ifstream written(screenText);
        std::string firstLine;
        std::getline(written, firstLine);
        EXPECT_EQ(firstLine.substr(0, std::string(shown).size()), shown);
        installMachine(nullptr);
    }
    fs::remove(screenText);
    setRunOutputs(RunOutputs{});
}

// Outputs that cannot be written make even a quit end with 1; the loss is
// said once, and after the fault that ended the run where there is one.
TEST(RunEnd, ALostOutputEndsWithOneAndIsSaidOnce) {
    const std::string lost = "/nonexistent-skel-folder/shot.png";
    const std::string cannot = "skelvandrium: cannot write " + lost + ": ";
    struct LostCase {
        RunEnded ended;
        std::string first;
    };
    const LostCase cases[] = {
        {{.reason = EndReason::Quit}, cannot},
        {{.reason = EndReason::Fault, .faultFile = "x.DAT", .fault = "bad"},
         "skelvandrium: x.DAT: bad\n" + cannot},
    };
    for (const LostCase& c : cases) {
        setRunOutputs(RunOutputs{.screenTextFile = lost, .screenshotFile = lost});
        startedMachine(true);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(endOfRun(machine(), c.ended), 1) << c.first;
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.substr(0, c.first.size()), c.first) << err;
        EXPECT_EQ(err.find("cannot write", c.first.size()), std::string::npos) << err;
        EXPECT_EQ(err.back(), '\n') << err;
        installMachine(nullptr);
    }
    setRunOutputs(RunOutputs{});
}

// The files are left alone by a run that ended before the game waited.
TEST(RunEnd, ARunThatNeverStartedLeavesTheFilesAlone) {
    fs::path screenText =
        fs::temp_directory_path() / ("skel-run-end-unstarted-" + std::to_string(getpid()));
    { std::ofstream(screenText) << "kept\n"; }
    setRunOutputs(RunOutputs{.screenTextFile = screenText.string()});
    testing::TestMachine().installOn(std::make_unique<testing::FakeBackend>(true));
    EXPECT_EQ(endOfRun(machine(), RunEnded{.reason = EndReason::Fault}), 1);
    std::ifstream written(screenText);
    std::string firstLine;
    std::getline(written, firstLine);
    EXPECT_EQ(firstLine, "kept");
    fs::remove(screenText);
    setRunOutputs(RunOutputs{});
    installMachine(nullptr);
}

// The machine's waits look at the host's stop check and end the run with the
// signal's number; without a check nothing stops them.
TEST(RunEnd, AWaitEndsTheRunWhenTheStopCheckSeesASignal) {
    testing::TestMachine stopped;
    stopped.options.stopSignal = [] { return SIGHUP; };
    stopped.installOn(std::make_unique<testing::FakeBackend>(true));
    std::optional<RunEnded> ended;
    try {
        waitKey(Prompt::Menu);
    } catch (const RunEnded& caught) {
        ended = caught;
    }
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->reason, EndReason::StopSignal);
    EXPECT_EQ(ended->signalNumber, SIGHUP);

    testing::TestMachine()
        .typing(testing::scriptOf("3"))
        .installOn(std::make_unique<testing::FakeBackend>(true));
    EXPECT_EQ(waitKey(Prompt::Menu), "3");
    installMachine(nullptr);
}

}  // namespace
}  // namespace skel
