/*
 * Shows a passing text and later the normal title, calling the setter only for a real change.
 */
#include "host/sdl/window_title.h"

#include <utility>

namespace skel {

// normal_ counts as already shown, so building this makes no call to the setter.
WindowTitle::WindowTitle(std::string normal, Setter setter)
    : normal_(std::move(normal)), setter_(std::move(setter)), shown_(normal_) {}

void WindowTitle::show(const std::string& text, Clock::duration duration, Clock::time_point now) {
    restoreAt_ = now + duration;
    set(text);
}

void WindowTitle::restoreIfDue(Clock::time_point now) {
    if (!restoreAt_ || now < *restoreAt_) return;
    restoreAt_.reset();
    set(normal_);
}

void WindowTitle::set(const std::string& text) {
    if (text == shown_) return;
    shown_ = text;
    setter_(text);
}

}  // namespace skel
