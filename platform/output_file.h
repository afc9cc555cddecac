#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace skel {

// The output files of a run (trace, screen text, screenshot). A path of "-"
// is the standard output. A file is created or emptied and opened
// close-on-exec, so that a program the run hands over to does not inherit
// it. Every step reports a failure with its reason, so that no lost record
// goes unnoticed.
std::FILE* openOutput(const std::string& path, std::string& error);
// Writes every byte and flushes them to the system.
bool writeOutput(std::FILE* file, std::string_view bytes, std::string& error);
// Closes a file, or flushes the standard output.
bool finishOutput(std::FILE* file, std::string& error);

// How a message names an output: the standard output by that name.
std::string outputName(const std::string& path);

// The text with every control byte shown as \xHH, so that what came from the
// command line can go into a one-line message as it stands.
std::string printable(std::string_view text);

}  // namespace skel
