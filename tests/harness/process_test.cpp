// How a headless run meets the system around it: outputs that cannot be
// written, stop signals, and the hand-over to the host program.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/game_process.h"

namespace skel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the game binary as a real child process and judges it from outside: by its wait status, its
// output files and what comes through its pipes. The fixture gives each test a fresh folder, and
// run() starts one child, waits for it and hands back its raw status with both texts. Tests that
// signal a child midway spawn it themselves with a pipe as standard output, and wait for proof
// that it is under way before they call kill(). A status still at -1 means that the child did not
// end in time.
struct Ended {
    int status = -1;
    std::string out;
    std::string err;
};

class Process : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the counter the tests
        // within one of them: the first folder ends in "-1", the next in "-2".
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("skel-process-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the game to its end with the arguments (or, when the first is no
    // option, the command that starts the game); its standard output goes to
    // the descriptor given or into a file read back.
    Ended run(std::vector<std::string> args, testing::SpawnRequest request = {}) {
        if (args.empty() || args.front().rfind('-', 0) == 0) {
            args.insert(args.begin(), SKEL_GAME_BINARY);
        }
        request.argv = args;
        int out = open(path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        int err = open(path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (request.stdoutFd < 0) request.stdoutFd = out;
        request.stderrFd = err;
        pid_t pid = testing::spawnChild(request);
        close(out);
        close(err);
        Ended ended;
        auto end = testing::waitForChild(pid, -1);
        if (!end) {
            testing::killChild(pid);
            return ended;
        }
        ended.status = end->status;
        ended.out = testing::readWhole(path("out"));
        ended.err = testing::readWhole(path("err"));
        return ended;
    }

    // A key script long enough that a run of it is still going when the
    // test stops it: the refused first card, over and over.
    std::string longScript() {
        // "2" and 20000 times Enter make 20001 keys. The stop signal test relies on that number
        // when it takes fewer than 20000 records as proof of a run cut short.
        std::string keys = "2";
        for (int i = 0; i < 20000; ++i) keys += " Enter";
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before its path is returned.
        std::ofstream(path("keys")) << keys;
        return path("keys");
    }

    fs::path dir_;
};

// The process's scheduling state from /proc ("R", "S", ...), empty once it
// is gone.
std::string processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t afterName = text.rfind(") ");
    return afterName == std::string::npos ? "" : text.substr(afterName + 2, 1);
}

// Whether a signal sent to the process waits to be taken, for the process or
// any of its threads.
bool signalPending(pid_t pid, int signo) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const unsigned long long bit = 1ULL << (signo - 1);
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("ShdPnd:", 0) == 0 || line.rfind("SigPnd:", 0) == 0) {
            if ((std::stoull(line.substr(7), nullptr, 16) & bit) != 0) return true;
        }
    }
    return false;
}

// Turns a raw wait status into an exit code; a child ended by a signal gives -1, so it can't be
// mistaken for one that exited by itself.
int exitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A pipe whose reader has gone before the run starts.
int pipeWithoutReader() {
    // With the read end closed, a write fails with "Broken pipe", or raises SIGPIPE where that
    // isn't ignored. The caller owns the end returned; -1 stands for failure, which run() takes as
    // no descriptor given.
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    close(ends[0]);
    return ends[1];
}

TEST_F(Process, AnOutputThatCannotBeWrittenEndsTheRunWithOneLine) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool readerGone;  // standard output is a pipe nobody reads any more
        std::string message;
    };
    // The folder has to exist beforehand, so that opening it for writing is refused as a directory
    // instead of creating a file of that name.
    fs::create_directory(path("folder"));
    const std::string folder = path("folder");
    for (const Case& c : std::vector<Case>{
             {"trace on a full disk",
              {"--trace", "/dev/full"},
              false,
              "cannot write /dev/full: No space left on device"},
             {"trace to a reader that has gone",
              {"--trace", "-"},
              true,
              "cannot write standard output: Broken pipe"},
             {"trace into a folder",
              {"--trace", folder},
              false,
              "cannot write " + folder + ": Is a directory"},
             {"screen text on a full disk",
              {"--screen-text", "/dev/full"},
              false,
              "cannot write /dev/full: No space left on device"},
             {"screen text to a reader that has gone",
              {"--screen-text", "-"},
              true,
              "cannot write standard output: Broken pipe"},
             {"screen text into a folder",
              {"--screen-text", folder},
              false,
              "cannot write " + folder + ": Is a directory"},
             {"screenshot on a full disk",
              {"--screenshot", "/dev/full"},
              false,
              "cannot write /dev/full: No space left on device"},
             {"screenshot to a reader that has gone",
              {"--screenshot", "-"},
              true,
              "cannot write standard output: Broken pipe"},
         }) {
        std::vector<std::string> args = {"--headless", "--time", "12:00:00", "--keys", "2 d"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        testing::SpawnRequest request;
        // Each case gets a pipe of its own, closed again below because run() leaves a given
        // descriptor open.
        request.stdoutFd = c.readerGone ? pipeWithoutReader() : -1;
        Ended ended = run(args, request);
        if (request.stdoutFd >= 0) close(request.stdoutFd);
        EXPECT_EQ(exitCodeOf(ended.status), 1) << c.name << ": status " << ended.status;
        // The whole of standard error is compared, so a second line or a different prefix fails
        // too.
        EXPECT_EQ(ended.err, "skelvandrium: " + c.message + "\n") << c.name;
    }
}

// Every output is replaced whole or left as it was: a run that never starts,
// a file size limit that stops each output part way, a FIFO nobody reads and
// a folder the run may not write into. Each output starts as an old file.
TEST_F(Process, AnOutputIsReplacedWholeOrLeftAlone) {
    struct Output {
        const char* option;
        const char* file;
    };
    const Output outputs[] = {
        {"--trace", "trace"}, {"--screen-text", "screen"}, {"--screenshot", "shot"}};
    // Each trouble is brought about at its own place below: the FIFO stands in for the old file,
    // the missing data folder is an extra option, the size limit comes from a shell around the
    // game, and the read-only folder from permissions.
    enum class Trouble { NeverStarts, SizeLimit, FifoWithoutReader, ReadOnlyFolder };
    struct Case {
        const char* name;
        Trouble trouble;
        const char* message;  // what the line says after the path
    };
    const Case cases[] = {
        {"a run that never starts", Trouble::NeverStarts, "cannot open"},
        {"a file size limit", Trouble::SizeLimit, "File too large"},
        {"a FIFO without reader", Trouble::FifoWithoutReader, "a FIFO with no reader"},
        {"a read-only folder", Trouble::ReadOnlyFolder, "Permission denied"},
    };
    // Permission bits don't stop root from writing, so under root the read-only case has to run
    // the game as another user.
    bool root = geteuid() == 0;
    for (const Case& c : cases) {
        for (const Output& output : outputs) {
            std::string where = std::string(c.name) + ", " + output.option;
            fs::path folder = dir_ / "outputs";
            // Starting from an empty folder means that a stray file found after the run can only
            // come from that run.
            fs::remove_all(folder);
            fs::create_directories(folder);
            std::string file = (folder / output.file).string();
            if (c.trouble == Trouble::FifoWithoutReader) {
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            } else {
                std::ofstream(file) << "old";
            }
            std::vector<std::string> args = {"--headless", "--time",      "12:00:00", "--keys",
                                             "2 d d d d",  output.option, file};
            if (c.trouble == Trouble::NeverStarts) {
                args.insert(args.end(), {"--data-dir", path("nothing-here")});
            }
            if (c.trouble == Trouble::SizeLimit) {
                // Less than the whole output (the trace gets room for a few of
                // its records), with the signal that would end the process at
                // the limit ignored, as a shell's may be.
                bool trace = output.option == std::string("--trace");
                // POSIX counts ulimit -f in 512-byte units: 24 is 12288 bytes, 2 is 1024. After
                // the command text, sh takes the next argument as $0, here the game, and the rest
                // as "$@". The exec keeps the process, so the status waited for is the game's own.
                std::string limit = "trap '' XFSZ; ulimit -f " + std::string(trace ? "24" : "2") +
                                    "; exec \"$0\" \"$@\"";
                args.insert(args.begin(), {"/bin/sh", "-c", limit, SKEL_GAME_BINARY});
            }
            if (c.trouble == Trouble::ReadOnlyFolder) {
                if (root) {
                    // The folder belongs to root: for nobody it may be read only.
                    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read |
                                              fs::perms::others_exec);
                    // The child can still report its error as nobody: run() opens the files for
                    // its output before the user changes.
                    args.insert(args.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                               "--clear-groups", SKEL_GAME_BINARY});
                } else {
                    // Without write permission no entry can be created, renamed or removed in the
                    // folder, though the old file itself stays writable for its owner.
                    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                }
            }
            Ended ended = run(args);
            // Write permission must be back before the next round or TearDown() removes the
            // folder.
            fs::permissions(folder, fs::perms::owner_all);
            EXPECT_EQ(exitCodeOf(ended.status), 1) << where << ": status " << ended.status;
            EXPECT_NE(ended.err.find(c.message), std::string::npos) << where << ": " << ended.err;
            EXPECT_EQ(std::count(ended.err.begin(), ended.err.end(), '\n'), 1) << where;
            // Opening a FIFO for reading waits for a writer, so reading this one back would hang
            // the test.
            if (c.trouble == Trouble::FifoWithoutReader) continue;
            std::string left = testing::readWhole(file);
            if (c.trouble == Trouble::SizeLimit && output.option == std::string("--trace")) {
                // A trace keeps the records written whole, and no part of the next.
                std::istringstream lines(left);
                int records = 0;
                // getline also returns a last line without its newline, so a record cut in the
                // middle is counted and fails to parse. One cut just before its newline would
                // parse, and is caught by the check on the last character. With 3 whole lines the
                // message must say "after record 3".
                for (std::string line; std::getline(lines, line); ++records) {
                    EXPECT_TRUE(nlohmann::json::accept(line)) << where << ", record " << records;
                }
                EXPECT_TRUE(left.empty() || left.back() == '\n') << where;
                EXPECT_NE(ended.err.find("the trace ends after record " + std::to_string(records)),
                          std::string::npos)
                    << where << ": " << ended.err;
            } else {
                EXPECT_EQ(left, "old") << where;
            }
            // Anything beside the output itself, such as a half-written temporary file, counts as
            // left behind.
            std::vector<std::string> strays;
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().filename() != output.file) strays.push_back(entry.path());
            }
            // The message is built only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(strays.empty()) << where << ": left " << strays.front();
        }
    }
}

TEST_F(Process, AStopSignalEndsAHeadlessRunAtOnceWithItsOutputs) {
    std::string keys = longScript();
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        int trace[2] = {-1, -1};
        ASSERT_EQ(pipe2(trace, O_CLOEXEC), 0);
        testing::SpawnRequest request;
        request.argv = {SKEL_GAME_BINARY, "--headless",  "--time",  "12:00:00",
                        "--keys-file",    keys,          "--trace", "-",
                        "--screen-text",  path("screen")};
        request.stdoutFd = trace[1];
        pid_t pid = testing::spawnChild(request);
        close(trace[1]);
        std::string records;
        ASSERT_TRUE(testing::readUntil(trace[0], records, "\"n\":5,", -1)) << signo;
        kill(pid, signo);
        testing::readRest(trace[0], records);
        close(trace[0]);
        auto end = testing::waitForChild(pid, -1);
        if (!end) testing::killChild(pid);
        ASSERT_TRUE(end) << "signal " << signo << ": still running";
        EXPECT_EQ(exitCodeOf(end->status), 128 + signo) << "signal " << signo;
        // Cut short, and every record whole up to the last.
        std::istringstream lines(records);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            ASSERT_TRUE(nlohmann::json::accept(line)) << "signal " << signo << ", record " << count;
        }
        EXPECT_EQ(records.back(), '\n') << "signal " << signo;
        EXPECT_GE(count, 5) << "signal " << signo;
        EXPECT_LT(count, 20000) << "signal " << signo;
        std::string screen = testing::readWhole(path("screen"));
        EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25) << "signal " << signo;
    }
}

// A run that cannot notice the first signal, stuck writing its trace into a
// pipe nobody reads, still ends at the second.
TEST_F(Process, ASecondStopSignalEndsTheProcessAtOnce) {
    int trace[2] = {-1, -1};
    ASSERT_EQ(pipe2(trace, O_CLOEXEC), 0);
    testing::SpawnRequest request;
    request.argv = {SKEL_GAME_BINARY, "--headless", "--keys-file", longScript(), "--trace", "-"};
    request.stdoutFd = trace[1];
    pid_t pid = testing::spawnChild(request);
    close(trace[1]);
    // A headless run never sleeps but when it is blocked.
    while (processState(pid) != "S") std::this_thread::sleep_for(1ms);
    kill(pid, SIGTERM);
    // The first is taken once the kernel no longer holds it for the process.
    while (signalPending(pid, SIGTERM)) std::this_thread::sleep_for(1ms);
    kill(pid, SIGTERM);
    auto end = testing::waitForChild(pid, -1);
    close(trace[0]);
    if (!end) testing::killChild(pid);
    ASSERT_TRUE(end) << "still running after the second signal";
    EXPECT_TRUE(WIFSIGNALED(end->status) && WTERMSIG(end->status) == SIGTERM) << end->status;
}

// The host program starts with nothing of the run's own: no descriptor but
// the standard three, whoever opened it, and the signals as the game itself
// found them (SIGPIPE as usual, SIGHUP ignored when it came ignored).
TEST_F(Process, TheHostProgramInheritsNoDescriptorAndTheSignalsAsTheyWere) {
    fs::create_directory(path("bin"));
    // ls lists its own descriptors, its reading of the folder among them.
    std::ofstream(path("bin/tornvale")) << "#!/bin/sh\n"
                                           "grep SigIgn /proc/$$/status\n"
                                           "exec ls -l /proc/self/fd/\n";
    fs::permissions(path("bin/tornvale"), fs::perms::owner_all);
    for (bool hangUpIgnored : {false, true}) {
        testing::SpawnRequest request;
        request.env = {"PATH=" + path("bin") + ":/usr/bin:/bin"};
        // All three outputs are asked for, so that the run has files of its own that could be
        // passed on. Key 3 is the menu's exit to the host program.
        std::vector<std::string> args = {"--headless",   "--keys",       "3",
                                         "--trace",      path("trace"),  "--screen-text",
                                         path("screen"), "--screenshot", path("shot.png")};
        if (hangUpIgnored) {
            // An ignored signal stays ignored across exec, so the game starts with SIGHUP ignored,
            // just as the shell set it.
            args.insert(args.begin(),
                        {"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$@\"", SKEL_GAME_BINARY});
        }
        Ended ended = run(args, request);
        ASSERT_EQ(exitCodeOf(ended.status), 0) << ended.err;
        std::size_t ignored = ended.out.find("SigIgn:");
        ASSERT_NE(ignored, std::string::npos) << ended.out;
        // Skips the seven characters of "SigIgn:" and reads the hexadecimal mask, in which signal
        // n is bit n - 1: SIGHUP (1) is 0x1, SIGPIPE (13) is 0x1000.
        unsigned long long mask = std::stoull(ended.out.substr(ignored + 7), nullptr, 16);
        EXPECT_EQ(mask & (1ULL << (SIGPIPE - 1)), 0u) << ended.out;
        EXPECT_EQ((mask & (1ULL << (SIGHUP - 1))) != 0, hangUpIgnored) << ended.out;
        std::istringstream lines(ended.out);
        for (std::string line; std::getline(lines, line);) {
            std::size_t arrow = line.find(" -> ");
            if (arrow == std::string::npos) continue;
            // In "... 12:00 3 -> /dev/null" the search goes back from just before the arrow to the
            // space in front of the 3, and stoi stops after the digits.
            int fd = std::stoi(line.substr(line.rfind(' ', arrow - 1) + 1));
            // The descriptor through which ls reads the folder points to a path with "/fd" in it,
            // and is the one number above 2 let through.
            bool listing = line.find("/fd", arrow) != std::string::npos;
            EXPECT_TRUE(fd <= 2 || listing) << "inherited: " << line;
        }
    }
}

// A stop signal ignored by whoever started the game stays ignored; the
// others still end the run.
TEST_F(Process, AStopSignalIgnoredOnEntryStaysIgnored) {
    testing::SpawnRequest request;
    request.argv = {"/bin/sh",        "-c",         "trap '' HUP; exec \"$0\" \"$@\"",
                    SKEL_GAME_BINARY, "--headless", "--keys-file",
                    longScript(),     "--trace",    "-"};
    int trace[2] = {-1, -1};
    ASSERT_EQ(pipe2(trace, O_CLOEXEC), 0);
    request.stdoutFd = trace[1];
    pid_t pid = testing::spawnChild(request);
    close(trace[1]);
    std::string records;
    ASSERT_TRUE(testing::readUntil(trace[0], records, "\"n\":5,", -1));
    // The pipe held at most its capacity when the signal came: the run goes
    // on if more than that comes after it.
    const std::size_t written =
        records.size() + static_cast<std::size_t>(fcntl(trace[0], F_GETPIPE_SZ));
    kill(pid, SIGHUP);
    EXPECT_TRUE(testing::readUntilLine(trace[0], records, 0, [&](std::string_view) {
        return records.size() > written;
    })) << "SIGHUP ended the run";
    kill(pid, SIGTERM);
    testing::readRest(trace[0], records);
    close(trace[0]);
    auto end = testing::waitForChild(pid, -1);
    if (!end) testing::killChild(pid);
    ASSERT_TRUE(end) << "still running after SIGTERM";
    EXPECT_EQ(exitCodeOf(end->status), 128 + SIGTERM);
}

// The child's current folder, work, holds two runnable decoys that print where they were found, so
// following an empty or relative PATH entry would show in the output.
TEST_F(Process, TheHostProgramIsLookedUpInAbsoluteFoldersOnly) {
    auto hostProgram = [](const std::string& file, const std::string& says, bool runnable) {
        std::ofstream(file) << "#!/bin/sh\necho " << says << "\n";
        // A file with only its read bit set is found but refused by exec, even for root.
        fs::permissions(file, runnable ? fs::perms::owner_all : fs::perms::owner_read);
    };
    fs::create_directories(path("work/rel"));
    fs::create_directories(path("plain"));
    fs::create_directories(path("good"));
    // A folder usually has its execute bits set, so permission bits alone don't tell it from a
    // program; starting it is still refused.
    fs::create_directories(path("folder/tornvale"));
    hostProgram(path("work/tornvale"), "from-the-current-folder", true);
    hostProgram(path("work/rel/tornvale"), "from-a-relative-folder", true);
    hostProgram(path("plain/tornvale"), "not-runnable", false);
    hostProgram(path("good/tornvale"), "host-started", true);
    // The literal is split because a hex escape takes in every hex digit after it, and the E of
    // ELF is one.
    std::ofstream(path("garbled")) << "\x7f"
                                      "ELF garbage";
    fs::create_directories(path("odd"));
    fs::copy_file(path("garbled"), path("odd/tornvale"));
    fs::permissions(path("odd/tornvale"), fs::perms::owner_all);
    struct Case {
        const char* name;
        std::string pathVariable;
        std::string out;
        std::string err;
    };
    const std::string notFound = "skelvandrium: tornvale is not on PATH; quitting\n";
    // The two entries with plain differ in what follows: a file that can't run is passed over when
    // a later folder has one that can, and reported when none has.
    for (const Case& c : std::vector<Case>{
             {"empty entries", ":" + path("none") + "::", "", notFound},
             {"relative entries", ".:rel:./rel", "", notFound},
             {"absolute folder", ".:" + path("good"), "host-started\n", ""},
             {"a file that may not run, then one that may", path("plain") + ":" + path("good"),
              "host-started\n", ""},
             {"only a file that may not run", path("plain"), "",
              "skelvandrium: cannot start " + path("plain/tornvale") + ": Permission denied\n"},
             {"a folder of that name", path("folder"), "",
              "skelvandrium: cannot start " + path("folder/tornvale") + ": Permission denied\n"},
             {"not a program", path("odd"), "",
              "skelvandrium: cannot start " + path("odd/tornvale") + ": Exec format error\n"},
         }) {
        testing::SpawnRequest request;
        request.env = {"PATH=" + c.pathVariable};
        request.workDir = path("work");
        Ended ended = run({"--headless", "--keys", "3"}, request);
        // The || binds tighter than the ?:, so a start that succeeds and a program not found both
        // expect 0; only a program found but not startable expects 1.
        EXPECT_EQ(exitCodeOf(ended.status), c.err.empty() || c.err == notFound ? 0 : 1) << c.name;
        EXPECT_EQ(ended.out, c.out) << c.name;
        EXPECT_EQ(ended.err, c.err) << c.name;
    }
}

}  // namespace
}  // namespace skel
