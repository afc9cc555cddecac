/*
 * Gathers a fixed prefix, the caller's text and a newline into one writev to standard error,
 * resending only the unwritten rest until all is out or a write fails.
 */
#include "pc/message.h"

#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace skel {

void printMessage(std::string_view message) {
    static constexpr std::string_view kProgram = "skelvandrium: ";
    static constexpr std::string_view kEnd = "\n";
    std::array<std::string_view, 3> parts = {kProgram, message, kEnd};
    std::size_t first = 0;
    while (first < parts.size()) {
        std::array<iovec, 3> pieces{};
        int count = 0;
        for (std::size_t i = first; i < parts.size(); ++i) {
            pieces[static_cast<std::size_t>(count++)] = {const_cast<char*>(parts[i].data()),
                                                         parts[i].size()};
        }
        ssize_t written = ::writev(STDERR_FILENO, pieces.data(), count);
        if (written < 0 && errno == EINTR) continue;
        // Any other error, or a count of zero, drops the rest silently; retrying on zero could
        // loop forever.
        if (written <= 0) return;
        // A short write (a full pipe, a signal) goes on where it stopped.
        auto left = static_cast<std::size_t>(written);
        // For the message "abc", a write of 15 bytes uses up the 14-byte prefix and leaves 1, so
        // the next pass starts at "bc".
        while (first < parts.size() && left >= parts[first].size()) {
            left -= parts[first].size();
            ++first;
        }
        if (first < parts.size()) parts[first].remove_prefix(left);
    }
}

}  // namespace skel
