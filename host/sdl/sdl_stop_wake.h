#pragma once

#include <string>
#include <thread>

namespace skel {

// A stop signal cannot wake SDL's event wait by itself, so a small thread
// waits for the stop-signal descriptor and turns the signal into a quit
// event, which SDL delivers to the waiting thread at once.
class StopWake {
  public:
    StopWake();
    StopWake(const StopWake&) = delete;
    StopWake& operator=(const StopWake&) = delete;
    ~StopWake();
    // Why the watching thread could not start ("" when it runs).
    const std::string& error() const { return error_; }

  private:
    void startWatcher(int signalFd);
    int donePipe_[2] = {-1, -1};
    std::thread watcher_;
    std::string error_;
};

}  // namespace skel
