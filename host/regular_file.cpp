/*
 * Reads a file through a plain descriptor, deciding what it is before taking a byte from it. Once
 * the file is open, each outcome is noted in problem and runs down to the one close at the end,
 * which then decides between contents and nothing. New failure cases should follow the same path,
 * or the descriptor leaks.
 */
#include "host/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace skel {

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           ReadProblem& problem, std::string& why) {
    problem = ReadProblem::None;
    why.clear();
    // O_NOCTTY keeps a terminal opened by mistake from becoming the controlling one.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem = errno == ENOENT ? ReadProblem::Missing : ReadProblem::System;
        why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::string contents;
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the name is replaced meanwhile.
    if (fstat(fd, &info) != 0) {
        problem = ReadProblem::System;
        why = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        problem = ReadProblem::Folder;
    } else if (!S_ISREG(info.st_mode)) {
        problem = ReadProblem::NotRegular;
    } else {
        // Read straight into the string, not through a buffer on the stack:
        // a run under a small stack limit reads its files too.
        constexpr std::size_t kChunk = 65536;
        ssize_t got = 0;
        std::size_t have = 0;
        // Goes on at exactly maxBytes, because only one more read tells a file of that size from a
        // larger one. It can overshoot by one chunk at most.
        while (have <= maxBytes) {
            contents.resize(have + kChunk);
            got = read(fd, contents.data() + have, kChunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                problem = ReadProblem::System;
                why = std::strerror(errno);
                break;
            }
            if (got == 0) break;
            have += static_cast<std::size_t>(got);
        }
        // Cuts off the zero bytes that the last resize added and no read filled.
        contents.resize(have);
        if (problem == ReadProblem::None && contents.size() > maxBytes) {
            problem = ReadProblem::TooLarge;
        }
    }
    close(fd);
    if (problem != ReadProblem::None) return std::nullopt;
    return contents;
}

}  // namespace skel
