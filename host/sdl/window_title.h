#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace skel {

// The window's title, which can say something for a few seconds (a desktop
// launch has no terminal to read) and then goes back to the game's name. The
// title is changed through the setter, so the timing is testable without a
// window; the owner calls restoreIfDue whenever it wakes and wakes by
// restoreAt at the latest.
class WindowTitle {
  public:
    using Clock = std::chrono::steady_clock;
    using Setter = std::function<void(const std::string&)>;

    WindowTitle(std::string normal, Setter setter);

    // Shows text until now + duration; a second message replaces the first
    // and its time.
    void show(const std::string& text, Clock::duration duration, Clock::time_point now);
    void restoreIfDue(Clock::time_point now);
    std::optional<Clock::time_point> restoreAt() const { return restoreAt_; }
    const std::string& shown() const { return shown_; }

  private:
    void set(const std::string& text);

    std::string normal_;
    Setter setter_;
    std::string shown_;
    std::optional<Clock::time_point> restoreAt_;
};

}  // namespace skel
