// A machine that cannot start programs (the web page's) ends the run
// normally where the game hands over, once its outputs are written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "host/run_end.h"
#include "host/stop_signals.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "tests/support/fake_backend.h"
#include "tests/support/headless_machine.h"
#include "tests/support/run_ended.h"

namespace skel {
namespace {

class NoPrograms final : public testing::FakeBackend {
  public:
    bool handOver(const std::string& program) override {
        std::cerr << "no program to start here: " << program << std::endl;
        return false;
    }
};

TEST(HandOver, AMachineWithoutProgramsEndsTheRunNormallyAfterItsOutputs) {
    namespace fs = std::filesystem;
    fs::path screenText =
        fs::temp_directory_path() / ("skel-hand-over-" + std::to_string(getpid()) + ".txt");
    fs::remove(screenText);
    setRunOutputs(RunOutputs{.screenTextFile = screenText.string()});
    testing::TestMachine().typing(testing::scriptOf("3")).installOn(std::make_unique<NoPrograms>());
    printText("MENU", false);
    ASSERT_EQ(waitKey(Prompt::Menu), "3");

    ::testing::internal::CaptureStderr();
    std::optional<int> status = testing::runEndStatus([] { runProgram("tornvale"); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no program to start here: tornvale\n");

    std::ifstream written(screenText);
    std::string firstLine;
    std::getline(written, firstLine);
    EXPECT_EQ(firstLine.substr(0, 4), "MENU") << "the screen text was not written first";
    fs::remove(screenText);
    setRunOutputs(RunOutputs{});
    installMachine(nullptr);
}

// Lets the stop signal come at the hand-over itself, once the outputs are
// written, and then lets the program be started.
class SignalAtHandOver final : public testing::FakeBackend {
  public:
    SignalAtHandOver() : FakeBackend(true) {}
    bool handOver(const std::string&) override {
        std::raise(SIGTERM);
        return true;
    }
};

// A stop signal that comes after the outputs were written ends the run as
// any stop does, and the program is not started (`true` would exit 0).
TEST(HandOver, AStopSignalAtTheHandOverEndsTheRunInsteadOfStartingTheProgram) {
    EXPECT_EXIT(
        {
            installStopSignals();
            testing::TestMachine().installOn(std::make_unique<SignalAtHandOver>());
            testing::exitAsTheRunEnds([] { runProgram("true"); });
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
}

}  // namespace
}  // namespace skel
