#include <unistd.h>

#include <cstdio>

#include "host/output_file.h"

// The page has no files: an output is the standard output (the console) or
// nothing, said in one line. What the window writes to files (the trace, the
// screen's text, pictures) the page shows or saves itself.

namespace skel {
namespace {

constexpr const char* kNoFiles = "this build writes no files";

}  // namespace

bool outputPathUsable(const std::string& path, std::string& error) {
    if (path == "-") return true;
    error = kNoFiles;
    return false;
}

bool sameOutputFile(const std::string& first, const std::string& second) {
    return !first.empty() && first != "-" && first == second;
}

int openStreamedOutput(const std::string& path, std::string& error) {
    if (path == "-") return STDOUT_FILENO;
    error = kNoFiles;
    return -1;
}

bool replaceOutput(const std::string& path, std::string_view bytes, std::string& error) {
    if (path == "-") {
        std::fflush(stdout);
        return writeAll(STDOUT_FILENO, bytes, error);
    }
    error = kNoFiles;
    return false;
}

std::string writeNewFile(const std::string&, const std::string&, const std::string&,
                         std::string_view, std::string& error) {
    error = kNoFiles;
    return "";
}

}  // namespace skel
