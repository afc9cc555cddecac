#pragma once

#include <cstdint>
#include <string>
#include <thread>

namespace skel {

// Pads come and go as device files in /dev/input. SDL looks for them only
// when it is asked, so instead of asking on a timer a small thread sleeps on
// the folder's changes (inotify) and turns each into an SDL event of the
// given type, which wakes the window's event wait at once. Where /dev/input
// does not exist yet, its making in /dev is watched for. Without inotify
// nothing is watched: pads already plugged in are still found at start-up.
class InputDeviceWatch {
  public:
    InputDeviceWatch(std::uint32_t eventType, const std::string& folder = "/dev/input");
    InputDeviceWatch(const InputDeviceWatch&) = delete;
    InputDeviceWatch& operator=(const InputDeviceWatch&) = delete;
    ~InputDeviceWatch();

  private:
    int notify_ = -1;
    int donePipe_[2] = {-1, -1};
    std::thread watcher_;
};

}  // namespace skel
