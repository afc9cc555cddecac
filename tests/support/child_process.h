#pragma once

// Runs a program as a child of the test with chosen standard streams and
// environment, and watches how it ends: within what time, with what status,
// and how much processor time it spent, so that a test can tell a process
// that ended from one that hangs or spins.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace skel::testing {

struct SpawnRequest {
    std::vector<std::string> argv;
    std::vector<std::string> env;  // NAME=VALUE, over the test's own environment
    int stdinFd = -1;              // -1: /dev/null
    int stdoutFd = -1;             // -1: /dev/null
    int stderrFd = -1;             // -1: /dev/null
    int fd3 = -1;                  // handed to the child as its descriptor 3 when given
    std::string workDir;           // the child's current folder; empty: the test's
};

// The child's pid, or -1 when it cannot be started.
inline pid_t spawnChild(const SpawnRequest& request) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& wanted : request.env) {
            replaced = replaced || wanted.substr(0, wanted.find('=')) == name;
        }
        if (!replaced) env.push_back(text);
    }
    env.insert(env.end(), request.env.begin(), request.env.end());
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = request.argv;
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int streams[] = {request.stdinFd, request.stdoutFd, request.stderrFd};
    for (int target = 0; target < 3; ++target) {
        if (streams[target] >= 0) {
            posix_spawn_file_actions_adddup2(&actions, streams[target], target);
        } else {
            posix_spawn_file_actions_addopen(&actions, target, "/dev/null",
                                             target == 0 ? O_RDONLY : O_WRONLY, 0);
        }
    }
    if (request.fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, request.fd3, 3);
    if (!request.workDir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, request.workDir.c_str());
    }
    pid_t pid = -1;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// Processor time (user and system, every thread) the living process has
// spent so far, in milliseconds, from /proc.
inline double cpuMsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t afterName = text.rfind(')');
    if (afterName == std::string::npos) return -1;
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    long ticks = 0;
    // After the name: state is field 3 of the line, utime and stime 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number >= 14) ticks += std::stol(field);
    }
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct ChildEnd {
    int status = 0;         // as from waitpid
    double totalCpuMs = 0;  // over the child's whole life
    double waitedMs = 0;    // from the call until it ended
};

// Waits up to timeoutMs for the child to end, sleeping meanwhile, and reaps
// it. Nothing when it is still running. A negative timeoutMs waits for as
// long as it takes (CTest's timeout stops a test that hangs).
inline std::optional<ChildEnd> waitForChild(pid_t pid, double timeoutMs) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd >= 0) {
        pollfd ready{pidFd, POLLIN, 0};
        int waitMs = static_cast<int>(timeoutMs);
        while (poll(&ready, 1, waitMs) < 0 && errno == EINTR) {
        }
        close(pidFd);
    }
    int status = 0;
    rusage usage{};
    int reaped = -1;
    do {
        reaped = static_cast<int>(wait4(pid, &status, timeoutMs < 0 ? 0 : WNOHANG, &usage));
    } while (reaped < 0 && errno == EINTR);
    if (reaped != pid) return std::nullopt;
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ChildEnd{
        .status = status,
        .totalCpuMs = ms(usage.ru_utime) + ms(usage.ru_stime),
        .waitedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count()};
}

// Ends a child that is still running and reaps it.
inline void killChild(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Reads what has come on a descriptor, appending it to text, until a whole
// line from offset from on satisfies the predicate; returns where that line
// starts, or nothing when the writers went first.
template <typename Predicate>
std::optional<std::size_t> readUntilLine(int fd, std::string& text, std::size_t from,
                                         Predicate wanted) {
    for (;;) {
        std::size_t end = 0;
        while ((end = text.find('\n', from)) != std::string::npos) {
            if (wanted(std::string_view(text).substr(from, end - from))) return from;
            from = end + 1;
        }
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        char buffer[4096];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// Reads what has come on a descriptor until the text holds wanted or the
// time is up. Returns whether it came. A negative timeoutMs waits until it
// comes or the writers have gone.
inline bool readUntil(int fd, std::string& text, const std::string& wanted, double timeoutMs) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double, std::milli>(timeoutMs));
    while (text.find(wanted) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (timeoutMs >= 0 && left.count() <= 0) return false;
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs < 0 ? -1 : static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return text.find(wanted) != std::string::npos;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Everything still to come on a descriptor whose writers have all gone.
inline void readRest(int fd, std::string& text) {
    char buffer[4096];
    for (ssize_t got = 0; (got = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace skel::testing
