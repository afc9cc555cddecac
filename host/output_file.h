#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace skel {

// The output files of a run (trace, screen text, screenshot). A path of "-"
// is the standard output. Every step reports a failure with its reason, so
// that no lost record goes unnoticed.

// Whether the path can take an output, checked before the run starts so that
// a run that cannot write its outputs ends before it touches anything: its
// folder exists and may be written, and it is no folder itself.
bool outputPathUsable(const std::string& path, std::string& error);

// Whether two output paths name the same file (the standard output is a
// stream that takes both in turn, so "-" twice is no clash).
bool sameOutputFile(const std::string& first, const std::string& second);

// Opens a file descriptor to stream an output into, created or emptied,
// close-on-exec and without waiting for a reader (a FIFO with none is an
// error, not a hang). The standard output is descriptor 1.
int openStreamedOutput(const std::string& path, std::string& error);

// Replaces the output whole or leaves it alone: a regular file (or a new one)
// is written beside it under a new name and renamed over it once every byte
// is on disk, the new file removed on any failure; a FIFO, a device or the
// standard output is written directly.
bool replaceOutput(const std::string& path, std::string_view bytes, std::string& error);

// Writes the bytes into a new file of the folder, named stem + extension, or
// stem-2 + extension, stem-3 ... when a name is taken. A name is taken with
// O_EXCL and O_NOFOLLOW, so no file or link already there (a dangling one
// included) is ever written through. Returns the new file's path, or "" with
// the reason in error (nothing left behind).
std::string writeNewFile(const std::string& folder, const std::string& stem,
                         const std::string& extension, std::string_view bytes, std::string& error);

// Writes every byte to the descriptor (retrying short writes and EINTR).
bool writeAll(int fd, std::string_view bytes, std::string& error);

// Closes a file, or flushes the standard output.
bool finishOutput(std::FILE* file, std::string& error);

// How a message names an output: the standard output by that name.
std::string outputName(const std::string& path);

// The text with every control byte shown as \xHH, so that what came from the
// command line can go into a one-line message as it stands.
std::string printable(std::string_view text);

// The text cut to at most maxBytes, only ever between two UTF-8 characters.
std::string_view cutBetweenCharacters(std::string_view text, std::size_t maxBytes);

}  // namespace skel
