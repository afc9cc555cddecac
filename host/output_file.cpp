#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace skel {
namespace {

namespace fs = std::filesystem;

std::string reasonFrom(int error) {
    return error != 0 ? std::strerror(error) : "write failed";
}

// The folder a new file of the path goes into.
fs::path folderOf(const fs::path& path) {
    fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Where the bytes of a regular file really go: a link to an existing file is
// followed, so that the file and not the link is replaced, as writing through
// the link would have done.
fs::path replacedFile(const std::string& path) {
    std::error_code error;
    fs::path target = fs::canonical(path, error);
    return error ? fs::path(path) : target;
}

std::string openFailure(int error) {
    // A FIFO opened for writing without waiting fails this way when nobody
    // reads it.
    if (error == ENXIO) return "a FIFO with no reader";
    return reasonFrom(error);
}

// Opens an existing file that is not a regular one (a FIFO, a device) for
// writing without creating or truncating anything, then makes it blocking.
int openSpecial(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = openFailure(errno);
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool isSpecialFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool closeChecked(int fd, std::string& error) {
    if (::close(fd) == 0) return true;
    if (error.empty()) error = reasonFrom(errno);
    return false;
}

// A new file is made with the permissions fopen would have given it, an
// existing one keeps its own.
mode_t modeFor(const fs::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool outputPathUsable(const std::string& path, std::string& error) {
    if (path == "-") return true;
    std::error_code ignored;
    fs::path file(path);
    if (fs::is_directory(file, ignored)) {
        error = std::strerror(EISDIR);
        return false;
    }
    if (isSpecialFile(path)) return true;
    fs::path folder = folderOf(replacedFile(path));
    if (!fs::is_directory(folder, ignored)) {
        error = "no folder " + folder.string();
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = reasonFrom(errno);
        return false;
    }
    return true;
}

bool sameOutputFile(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty() || first == "-" || second == "-") return false;
    if (first == second) return true;
    std::error_code error;
    if (fs::equivalent(first, second, error)) return true;
    // Neither exists yet: the same place once links and dots are resolved.
    auto resolved = [&error](const std::string& path) {
        return fs::weakly_canonical(fs::absolute(path, error), error).lexically_normal();
    };
    fs::path firstPlace = resolved(first);
    fs::path secondPlace = resolved(second);
    return !error && firstPlace == secondPlace;
}

int openStreamedOutput(const std::string& path, std::string& error) {
    if (path == "-") return STDOUT_FILENO;
    if (isSpecialFile(path)) return openSpecial(path, error);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                    0666);
    if (fd < 0) {
        error = openFailure(errno);
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string writeNewFile(const std::string& folder, const std::string& stem,
                         const std::string& extension, std::string_view bytes, std::string& error) {
    // Enough tries for a burst of pictures in one second, few enough that a
    // folder full of planted names ends the search quickly.
    constexpr int kMostTries = 1000;
    for (int n = 1; n <= kMostTries; ++n) {
        std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
        std::string path = (fs::path(folder) / name).string();
        int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error = reasonFrom(errno);
            return "";
        }
        bool ok = writeAll(fd, bytes, error);
        ok = closeChecked(fd, error) && ok;
        if (ok) return path;
        ::unlink(path.c_str());
        return "";
    }
    error = "every name up to " + stem + "-" + std::to_string(kMostTries) + extension + " is taken";
    return "";
}

bool replaceOutput(const std::string& path, std::string_view bytes, std::string& error) {
    if (path == "-") {
        std::fflush(stdout);
        return writeAll(STDOUT_FILENO, bytes, error);
    }
    if (isSpecialFile(path)) {
        int fd = openSpecial(path, error);
        if (fd < 0) return false;
        bool written = writeAll(fd, bytes, error);
        return closeChecked(fd, error) && written;
    }
    fs::path target = replacedFile(path);
    std::string fresh =
        (folderOf(target) / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(fresh.data(), O_CLOEXEC);
    if (fd < 0) {
        error = reasonFrom(errno);
        return false;
    }
    bool ok = true;
    if (::fchmod(fd, modeFor(target)) != 0) {
        error = reasonFrom(errno);
        ok = false;
    }
    ok = ok && writeAll(fd, bytes, error);
    if (ok && ::fdatasync(fd) != 0) {
        error = reasonFrom(errno);
        ok = false;
    }
    ok = closeChecked(fd, error) && ok;
    if (ok && ::rename(fresh.c_str(), target.c_str()) != 0) {
        error = reasonFrom(errno);
        ok = false;
    }
    if (!ok) ::unlink(fresh.c_str());
    return ok;
}

}  // namespace skel
