#pragma once

namespace skel {

// SIGTERM, SIGINT and SIGHUP ask the run to end. The handler only notes the
// first one and makes stopSignalWakeFd() readable; the machine ends the run
// at its next step, with every output written, and a window backend watches
// the descriptor to wake from its event wait. A second one ends the process
// at once, for a run stuck where it cannot notice (say, writing into a pipe
// nobody reads). A stop signal ignored when the program started stays
// ignored. SIGPIPE is ignored, so that a lost reader shows as a failed write
// rather than a silent death, and so is SIGXFSZ, so that a file-size limit
// is a failed write too.
void installStopSignals();

// The number of the first stop signal, or 0.
int stopSignalNumber();

// Readable once a stop signal has come (never drained); -1 before
// installStopSignals.
int stopSignalWakeFd();

// Holds the stop signals back (blocked) until restoreSignalsForChild.
void holdStopSignals();

// Puts back what a started program expects to inherit: the signals as they
// were when this program started, the stop signals not blocked. A stop
// signal held back meanwhile then ends this process the ordinary way.
void restoreSignalsForChild();

}  // namespace skel
