#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/output_file.h"

// What every build writes through: the descriptors and streams it has, and
// the names messages give them. The files themselves are in output_file.cpp
// (the web build, which has none, has host/web/no_output_files.cpp instead).

namespace skel {
namespace {

std::string reasonFrom(int error) {
    return error != 0 ? std::strerror(error) : "write failed";
}

}  // namespace

bool writeAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = reasonFrom(written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool finishOutput(std::FILE* file, std::string& error) {
    errno = 0;
    bool failedBefore = std::ferror(file) != 0;
    bool ok = file == stdout ? std::fflush(file) == 0 : std::fclose(file) == 0;
    if (ok && !failedBefore) return true;
    error = reasonFrom(errno);
    return false;
}

std::string outputName(const std::string& path) {
    return path == "-" ? "standard output" : path;
}

std::string printable(std::string_view text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string_view cutBetweenCharacters(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Continuation bytes of a UTF-8 character are 10xxxxxx: step back to the
    // byte that starts the character the cut would fall into.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace skel
