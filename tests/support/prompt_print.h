#pragma once

// Failure messages name a prompt as the trace does, not by its number.

#include <ostream>

#include "pc/prompt.h"

namespace skel {

inline void PrintTo(Prompt prompt, std::ostream* out) {
    *out << (prompt == Prompt::None ? std::string_view("(none)") : promptName(prompt));
}

}  // namespace skel
