#include "output_file.h"

#include <cerrno>
#include <cstring>

namespace skel {
namespace {

std::string reasonFrom(int error) {
    return error != 0 ? std::strerror(error) : "write failed";
}

}  // namespace

std::FILE* openOutput(const std::string& path, std::string& error) {
    if (path == "-") return stdout;
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (file == nullptr) error = reasonFrom(errno);
    return file;
}

bool writeOutput(std::FILE* file, std::string_view bytes, std::string& error) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
        std::fflush(file) == 0) {
        return true;
    }
    error = reasonFrom(errno);
    return false;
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

}  // namespace skel
