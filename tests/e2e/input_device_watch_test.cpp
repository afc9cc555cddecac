// The device watch wakes SDL's event wait when a device file comes or goes,
// also in a folder that did not exist when the watch began.

#include "host/sdl/input_device_watch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace skel {
namespace {

namespace fs = std::filesystem;

class InputDeviceWatchTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        type_ = SDL_RegisterEvents(1);
        char pattern[] = "/tmp/device-watch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        fs::remove_all(root_);
        SDL_Quit();
    }

    // Sleeps in SDL's wait until the watch's event comes; other events are
    // passed over. Hangs (and the test's timeout ends it) if none comes.
    void awaitChange() {
        SDL_Event event{};
        while (SDL_WaitEvent(&event) != 0) {
            if (event.type == type_) return;
        }
        FAIL() << SDL_GetError();
    }

    static void makeFile(const fs::path& path) { std::ofstream(path) << "x"; }

    std::uint32_t type_ = 0;
    fs::path root_;
};

TEST_F(InputDeviceWatchTest, AFileMadeOrRemovedInTheFolderWakesTheWait) {
    InputDeviceWatch watch(type_, root_.string());
    makeFile(root_ / "event7");
    awaitChange();
    SDL_FlushEvent(type_);
    fs::remove(root_ / "event7");
    awaitChange();
}

TEST_F(InputDeviceWatchTest, AFolderMadeLaterIsWatchedFromItsMaking) {
    fs::path input = root_ / "input";
    InputDeviceWatch watch(type_, input.string());
    fs::create_directory(input);
    awaitChange();
    SDL_FlushEvent(type_);
    makeFile(input / "js0");
    awaitChange();
}

}  // namespace
}  // namespace skel
