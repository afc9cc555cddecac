#pragma once

#include <optional>
#include <string>

#include "pc/machine.h"

namespace skel {

// Writes the JSON Lines record of a run: one line each time a blocking wait
// takes a burst of the key script, and one when the script is used up.
class TraceWriter final : public RunObserver {
  public:
    // "-" is the standard output. Returns false with the reason when the path
    // cannot take the trace. The file itself is created (or emptied) only
    // when the first record is written, so that a run that never starts
    // leaves it alone. A record that cannot be written ends the run with
    // exit 1, the file ending at the last whole record.
    bool open(const std::string& path, std::string& error);
    ~TraceWriter() override;

    void burstTaken(const std::optional<std::string>& burst) override;
    void finishing() override;

  private:
    [[noreturn]] void lost(const std::string& error);
    void closeFile();

    int fd_ = -1;
    std::string path_;
    long records_ = 0;
    // Bytes of the records written whole, where a failed write is cut back to.
    long long wholeBytes_ = 0;
};

// The trace record of the machine and game state as they stand (without n).
std::string traceRecord(long n, const std::optional<std::string>& burst);

}  // namespace skel
