#pragma once

#include <string>

#include "pc/machine.h"

namespace skel {

// The files a run leaves of the screen as it ends (--screen-text,
// --screenshot); empty for none.
struct RunOutputs {
    std::string screenTextFile{};
    std::string screenshotFile{};
};

// The output files of the runs to come.
void setRunOutputs(RunOutputs outputs);

// Writes every output of the run once (the machine's observer first, then the
// files), if the game has started. Returns false when an output of the run
// could not be written. The lost display calls it too, before the process
// ends where it stands.
bool finishOutputs(Machine& machine);

// An output of the run could not be written: says so (the first time only)
// and makes the run end with exit 1.
void outputFailed(const std::string& path, const std::string& reason);

// Ends the run the machine ended: tells a fault, writes the outputs, starts
// the program handed over to (when it starts, this does not return) and
// returns the exit status: 0 for a quit or a used-up script, 128 + the
// signal's number for a headless run stopped by a signal (0 in a window), 1
// for a fault or a lost output. The next run writes its outputs afresh.
int endOfRun(Machine& machine, const RunEnded& ended);

}  // namespace skel
