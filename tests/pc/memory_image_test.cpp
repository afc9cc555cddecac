/*
 * Tests loadMemoryImage against real files in a temporary folder. The fixture creates the folder,
 * makes it the place data files are read from, and builds images with a chosen header and amount
 * of data. Good images must be copied exactly and without reading far past their data. Bad ones
 * must end the program with exit code 1 and a single line on the standard error, so those loads
 * run in child processes under an alarm.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pc/services.h"
#include "tests/support/headless_machine.h"
#include "tests/support/run_ended.h"

namespace skel {
namespace {

namespace fs = std::filesystem;

// A bad data file must end the run: a loader that waits on a FIFO or reads
// an endless device never would, and is stopped by the alarm, which fails
// the row.
constexpr unsigned kAlarmSeconds = 3;
// Serves as both the user id and the group id that child processes switch to when the tests run as
// root.
constexpr uid_t kNobody = 65534;

// Gives each test its own folder and a loader that looks there, so tests can pass the bare name
// "image.DAT".
class MemoryImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep test processes running at the same time
        // out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("skel-memimage-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // Set explicitly because the umask may have removed rights when the folder was created. A
        // child that has become another user must still be able to enter the folder, so that a
        // refusal comes from the file itself.
        fs::permissions(dir_, fs::perms::all);
        testing::TestMachine().startingAt(std::nullopt).readingDataFrom(dir_.string()).install();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / "image.DAT"; }

    void write(const std::vector<std::uint8_t>& bytes) {
        // Whatever was there goes first: opening a symbolic link for writing would write to its
        // target, and opening a FIFO would wait for a reader.
        fs::remove_all(file());
        std::ofstream out(file(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // Builds a seven-byte header followed by data. The length field is stored low byte first in
    // the last two header bytes, so 1008 (0x3F0) becomes F0 03. It is independent of dataBytes,
    // which lets a case claim more or less data than the file holds.
    static std::vector<std::uint8_t> image(std::uint8_t first, int length, std::size_t dataBytes) {
        std::vector<std::uint8_t> bytes = {first,
                                           0x34,
                                           0x12,
                                           0x78,
                                           0x56,
                                           static_cast<std::uint8_t>(length & 0xFF),
                                           static_cast<std::uint8_t>(length >> 8)};
        // The pattern i * 7 modulo 256 differs between neighbouring bytes and repeats only after
        // 256, so data copied from an offset that is one off shows up. Byte 37, for example, is
        // 259 - 256 = 3.
        for (std::size_t i = 0; i < dataBytes; ++i)
            bytes.push_back(static_cast<std::uint8_t>(i * 7));
        return bytes;
    }

    fs::path dir_;
};

TEST_F(MemoryImageTest, CopiesTheDataBytes) {
    write(image(0xFD, 16, 16));
    std::array<std::uint8_t, 17> destination{};
    // A guard byte just past the 16-byte span handed to the loader; it must survive the load.
    destination[16] = 0xEE;
    loadMemoryImage("image.DAT", std::span<std::uint8_t>(destination.data(), 16));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(destination[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i * 7));
    EXPECT_EQ(destination[16], 0xEE);
}

// The bytes this process has read so far, as the kernel counts them.
long long bytesReadSoFar() {
    // The file is a list of "name: value" pairs, read until the rchar counter turns up. Without
    // the file or the field the result is -1, which the caller checks. Reading this file raises
    // the counter too.
    std::ifstream io("/proc/self/io");
    for (std::string field; io >> field;) {
        long long value = 0;
        io >> value;
        if (field == "rchar:") return value;
    }
    return -1;
}

// Bytes after the data block are never read, so a file with a gigabyte of them
// loads as one without: the load reads little more than its header and data.
TEST_F(MemoryImageTest, NeverReadsAHugeTail) {
    write(image(0xFD, 1008, 1008));
    // Extends the file from 1015 bytes to one gigabyte with a hole that reads as zeros, so it
    // needs hardly any disk space.
    ASSERT_EQ(::truncate(file().c_str(), off_t{1} << 30), 0);
    std::array<std::uint8_t, 1008> destination{};
    const long long before = bytesReadSoFar();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    loadMemoryImage("image.DAT", destination);
    const long long read = bytesReadSoFar() - before;
    // The lower bound shows that the counter really saw the load; without it, a loader whose reads
    // are not counted would pass. The upper bound leaves room for buffering and for
    // bytesReadSoFar's own reading.
    EXPECT_GE(read, 1008);
    EXPECT_LT(read, 64 * 1024) << "of a file of " << (1 << 30) << " bytes";
    EXPECT_EQ(destination[1007], static_cast<std::uint8_t>(1007 * 7));
}

// Whether this process can become an unprivileged user, tried in a child so
// that the test process keeps its own rights.
bool canDropPrivileges() {
    pid_t child = ::fork();
    // The group has to change first, because after setuid the process no longer has the right to
    // change it. _exit leaves without running the exit handlers or flushing the buffers copied
    // from the parent.
    if (child == 0) _exit(::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST_F(MemoryImageTest, BadFilesEndTheProgramWithOneLine) {
    struct Case {
        const char* name;
        std::function<void()> make;  // puts the bad thing at file()
        const char* message;         // after "skelvandrium: <path>: "
    };
    // Returns an action that holds its own copy of the bytes, since the argument is gone by the
    // time the case runs.
    auto bytes = [this](const std::vector<std::uint8_t>& b) { return [this, b] { write(b); }; };
    auto link = [this](const char* target) {
        return [this, target] { fs::create_symlink(target, file()); };
    };
    // The messages are regular expressions, hence the escaped parentheses. Most rows break one
    // property of an otherwise good image; the 1007-byte row, for instance, lacks just the last
    // data byte. /proc/self/mem counts as a regular file, so it passes the check on the kind of
    // file and fails only when read.
    const std::vector<Case> cases = {
        {"empty", bytes({}), "too short for a memory-image header \\(0 bytes\\)"},
        {"one byte", bytes({0xFD}), "too short for a memory-image header \\(1 byte\\)"},
        {"short header", bytes({0xFD, 0, 0}), "too short for a memory-image header \\(3 bytes\\)"},
        {"header only", bytes(image(0xFD, 1008, 0)), "data is short: 0 of 1008 bytes"},
        {"data short", bytes(image(0xFD, 1008, 1007)), "data is short: 1007 of 1008 bytes"},
        {"wrong first byte", bytes(image(0x41, 1008, 1008)),
         "not a memory image \\(first byte 0x41, not 0xFD\\)"},
        {"length 0", bytes(image(0xFD, 0, 1008)), "length field 0 is not the expected 1008 bytes"},
        {"length 1007", bytes(image(0xFD, 1007, 1008)),
         "length field 1007 is not the expected 1008 bytes"},
        {"length 1009", bytes(image(0xFD, 1009, 1009)),
         "length field 1009 is not the expected 1008 bytes"},
        {"length 65535", bytes(image(0xFD, 65535, 65535)),
         "length field 65535 is not the expected 1008 bytes"},
        {"missing", [] {}, "cannot open: No such file or directory"},
        {"folder", [this] { fs::create_directory(file()); }, "not a regular file \\(a folder\\)"},
        {"FIFO", [this] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); },
         "not a regular file \\(a FIFO\\)"},
        {"/dev/zero", link("/dev/zero"), "not a regular file \\(a device\\)"},
        {"/proc/self/mem", link("/proc/self/mem"), "cannot read: Input/output error"},
        {"dangling link", link("/nonexistent/x"), "cannot open: No such file or directory"},
        {"huge, all zero",
         [this] {
             write({});
             ASSERT_EQ(::truncate(file().c_str(), off_t{1} << 30), 0);
         },
         "not a memory image \\(first byte 0x00, not 0xFD\\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's file, link or folder. The "missing" row relies on this, as its
        // own action does nothing.
        fs::remove_all(file());
        c.make();
        std::array<std::uint8_t, 1008> destination{};
        // The statement runs in a child process, so neither the exit nor the alarm touches the
        // test itself. A child killed by the alarm has no exit code and fails the row. The
        // anchored pattern allows exactly one line.
        EXPECT_EXIT(
            {
                ::alarm(kAlarmSeconds);
                testing::exitAsTheRunEnds([&] { loadMemoryImage("image.DAT", destination); });
            },
            ::testing::ExitedWithCode(1),
            "^skelvandrium: [^\n]*image.DAT: " + std::string(c.message) + "\n$");
    }
}

TEST_F(MemoryImageTest, UnreadableFileNamesTheReason) {
    write(image(0xFD, 1008, 1008));
    fs::permissions(file(), fs::perms::none);
    bool root = ::geteuid() == 0;
    // Root ignores the file's permissions, so the refusal can be provoked only if the child can
    // give up its rights. Should that still fail in the child, exit code 99 cannot be mistaken for
    // the expected 1.
    if (root && !canDropPrivileges()) GTEST_SKIP() << "running as root and cannot drop privileges";
    std::array<std::uint8_t, 1008> destination{};
    // Root reads any file, so the child becomes an ordinary user first.
    EXPECT_EXIT(
        {
            if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) _exit(99);
            ::alarm(kAlarmSeconds);
            testing::exitAsTheRunEnds([&] { loadMemoryImage("image.DAT", destination); });
        },
        ::testing::ExitedWithCode(1),
        "^skelvandrium: [^\n]*image.DAT: cannot open: Permission denied\n$");
}

}  // namespace
}  // namespace skel
