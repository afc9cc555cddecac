#pragma once

// A run ends by unwinding to its entry point with RunEnded. Tests stop a game
// the same way: they catch it and have the host end the run, as the entry
// point does, for the exit status.

#include <cstdlib>
#include <optional>
#include <utility>

#include "host/run_end.h"
#include "pc/machine.h"

namespace skel::testing {

// The exit status the code ended the run with, or nothing when it returned.
template <class Code>
std::optional<int> runEndStatus(Code&& code) {
    try {
        std::forward<Code>(code)();
    } catch (const RunEnded& ended) {
        return endOfRun(machine(), ended);
    }
    return std::nullopt;
}

// For a death test: the process ends with the run's exit status, as the
// program's entry point would return it (99 when the run did not end).
template <class Code>
[[noreturn]] void exitAsTheRunEnds(Code&& code) {
    std::exit(runEndStatus(std::forward<Code>(code)).value_or(99));
}

}  // namespace skel::testing
