#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace skel {

// What kept a file from being read whole.
enum class ReadProblem { None, Missing, Folder, NotRegular, TooLarge, System };

// A regular file's contents, or nothing with what kept it from being read
// (for Missing and System, the system's words in why; otherwise why is
// empty). Opened without waiting (a FIFO would block), and only a regular
// file is read, never much past maxBytes: a file larger than that is refused.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           ReadProblem& problem, std::string& why);

}  // namespace skel
