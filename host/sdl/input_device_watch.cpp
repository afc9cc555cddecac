/*
 * Turns changes in a folder of device files into SDL events from a thread of its own. The
 * constructor sets up an inotify descriptor and a pipe before starting the thread, which sleeps in
 * poll on both. A change makes it push an event; a byte in the pipe makes it end, and the
 * destructor sends that byte, waits, then closes the descriptors.
 */
#include "host/sdl/input_device_watch.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace skel {
namespace {

// A device file made, removed, or given the permissions that let it be
// opened (which the system's device manager does just after making it).
constexpr std::uint32_t kDeviceChanges = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO;

}  // namespace

InputDeviceWatch::InputDeviceWatch(std::uint32_t eventType, const std::string& folder) {
    notify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notify_ < 0) return;
    std::filesystem::path watched(folder);
    std::string parent = watched.parent_path().string();
    std::string leaf = watched.filename().string();
    int folderWatch = inotify_add_watch(notify_, folder.c_str(), kDeviceChanges);
    // The parent is watched where the folder could not be, so that its creation can be noticed;
    // otherwise -1 stands for no parent watch.
    int parentWatch = folderWatch < 0 ? inotify_add_watch(notify_, parent.c_str(), IN_CREATE) : -1;
    if ((folderWatch < 0 && parentWatch < 0) || pipe2(donePipe_, O_CLOEXEC) != 0) {
        close(notify_);
        notify_ = -1;
        return;
    }
    try {
        watcher_ = std::thread([this, eventType, folder, leaf, folderWatch, parentWatch] {
            int watch = folderWatch;
            pollfd ready[2] = {{notify_, POLLIN, 0}, {donePipe_[0], POLLIN, 0}};
            alignas(inotify_event) std::array<char, 4096> buffer{};
            for (;;) {
                if (poll(ready, 2, -1) < 0) {
                    if (errno == EINTR) continue;
                    return;
                }
                // The pipe is looked at first, so a stop wins over pending changes. An error on
                // the inotify descriptor without readable data also ends the thread, which would
                // otherwise spin in poll.
                if ((ready[1].revents & POLLIN) != 0 || (ready[0].revents & POLLIN) == 0) return;
                bool changed = false;
                ssize_t got = 0;
                // The descriptor does not block, so read runs until nothing is left, and a burst
                // of changes becomes a single SDL event.
                while ((got = read(notify_, buffer.data(), buffer.size())) > 0) {
                    for (ssize_t at = 0; at < got;) {
                        const auto* event =
                            reinterpret_cast<const inotify_event*>(buffer.data() + at);
                        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                        if (event->wd == parentWatch && watch < 0 && event->len > 0 &&
                            leaf == event->name) {
                            watch = inotify_add_watch(notify_, folder.c_str(), kDeviceChanges);
                            // Files may have appeared before this watch began, so the folder's
                            // creation itself counts as a change.
                            changed = true;
                        } else if (event->wd == watch) {
                            changed = true;
                        }
                    }
                }
                if (!changed) continue;
                SDL_Event devices{};
                devices.type = eventType;
                SDL_PushEvent(&devices);
            }
        });
    } catch (const std::system_error&) {
        // Under a low limit the thread may not start: pads then come only
        // with the window's next events, and the game plays on.
        close(donePipe_[0]);
        close(donePipe_[1]);
        close(notify_);
        notify_ = -1;
    }
}

InputDeviceWatch::~InputDeviceWatch() {
    if (watcher_.joinable()) {
        char byte = 'x';
        [[maybe_unused]] ssize_t written = write(donePipe_[1], &byte, 1);
        // Joining comes before closing, or the thread could poll a closed descriptor.
        watcher_.join();
        close(donePipe_[0]);
        close(donePipe_[1]);
    }
    if (notify_ >= 0) close(notify_);
}

}  // namespace skel
