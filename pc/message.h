#pragma once

#include <string_view>

namespace skel {

// Writes one of the program's one-line messages to the standard error:
// "skelvandrium: ", the message, and the end of the line, in one write so
// that lines from two threads never mix. It neither allocates nor takes a
// lock, so it may be called when nothing else may (the display lost, say).
// Written without iostreams, which would bring their locales into the web
// build for a handful of lines.
void printMessage(std::string_view message);

}  // namespace skel
