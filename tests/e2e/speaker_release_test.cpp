// The speaker lets its device go without holding up the thread that asks it
// to: SDL's calls that close the device and finish its audio are taken over
// here (this program's own definitions come before the library's), noted
// with the thread that made them, and held at a gate until the test opens
// it, so the order of what happens does not depend on how fast any of it is.

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/sdl_speaker.h"
#include "tests/e2e/tone_analysis.h"

namespace {

struct Call {
    std::string what;
    std::thread::id thread;
};

struct Calls {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Call> made;
    bool gateOpen = true;
    std::thread::id testThread;
    int releasesUnderWay = 0;  // closes and finishes begun and not yet done
    int startsDuringRelease = 0;
};

Calls& calls() {
    static Calls c;
    return c;
}

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A call made away from the test's thread waits at the gate; one made on it
// goes straight through, so a speaker that closes on the caller's thread is
// seen doing so rather than stopped there for ever.
void begin(const char* what) {
    Calls& c = calls();
    std::unique_lock lock(c.mutex);
    c.made.push_back({what, std::this_thread::get_id()});
    ++c.releasesUnderWay;
    c.changed.notify_all();
    if (std::this_thread::get_id() != c.testThread)
        c.changed.wait(lock, [&] { return c.gateOpen; });
}

void end() {
    Calls& c = calls();
    std::lock_guard lock(c.mutex);
    --c.releasesUnderWay;
    c.changed.notify_all();
}

}  // namespace

extern "C" void SDL_CloseAudioDevice(SDL_AudioDeviceID device) {
    begin("close");
    real<void (*)(SDL_AudioDeviceID)>("SDL_CloseAudioDevice")(device);
    end();
}

extern "C" void SDL_AudioQuit(void) {
    begin("finish");
    real<void (*)()>("SDL_AudioQuit")();
    end();
}

extern "C" int SDL_AudioInit(const char* driver) {
    {
        Calls& c = calls();
        std::lock_guard lock(c.mutex);
        c.made.push_back({"start", std::this_thread::get_id()});
        if (c.releasesUnderWay > 0) ++c.startsDuringRelease;
    }
    return real<int (*)(const char*)>("SDL_AudioInit")(driver);
}

namespace skel {
namespace {

class SpeakerRelease : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = std::filesystem::temp_directory_path() /
                ("skel-release-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        Calls& c = calls();
        std::lock_guard lock(c.mutex);
        c.made.clear();
        c.gateOpen = true;
        c.releasesUnderWay = 0;
        c.startsDuringRelease = 0;
        c.testThread = std::this_thread::get_id();
    }

    void TearDown() override {
        openGate();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file_);
    }

    static void closeGate() {
        std::lock_guard lock(calls().mutex);
        calls().gateOpen = false;
    }

    static void openGate() {
        Calls& c = calls();
        std::lock_guard lock(c.mutex);
        c.gateOpen = true;
        c.changed.notify_all();
    }

    // Waits, as the window does, until everything queued has sounded and
    // the speaker has handed its device on.
    static void letSound(Speaker& speaker) {
        while (std::optional<double> left = speaker.msUntilQuiet()) {
            SDL_Delay(static_cast<Uint32>(*left) + 1);
            speaker.releaseIfQuiet();
        }
    }

    static void waitForCall(const std::string& what) {
        Calls& c = calls();
        std::unique_lock lock(c.mutex);
        c.changed.wait(lock, [&] {
            for (const Call& call : c.made)
                if (call.what == what) return true;
            return false;
        });
    }

    static std::vector<Call> made() {
        std::lock_guard lock(calls().mutex);
        return calls().made;
    }

    std::filesystem::path file_;
};

TEST_F(SpeakerRelease, DeviceIsClosedAndAudioFinishedAwayFromTheCaller) {
    Speaker speaker;
    speaker.play(500, 40);
    closeGate();
    letSound(speaker);
    // The speaker has let go while its close is still held at the gate.
    waitForCall("close");
    openGate();
    speaker.settle();
    std::vector<std::string> order;
    for (const Call& call : made()) {
        order.push_back(call.what);
        if (call.what != "start") {
            EXPECT_NE(call.thread, std::this_thread::get_id()) << call.what << " on the caller";
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"start", "close", "finish"}));
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);
}

// A tone asked for while the last release is still under way starts SDL's
// audio only once that release is done, and sounds whole.
TEST_F(SpeakerRelease, ToneDuringAReleaseWaitsForItAndSounds) {
    Speaker speaker;
    speaker.play(500, 40);
    closeGate();
    letSound(speaker);
    waitForCall("close");
    std::thread opener([] {
        // Lets the release go on once the next tone is on its way.
        waitForCall("tone asked");
        openGate();
    });
    {
        std::lock_guard lock(calls().mutex);
        calls().made.push_back({"tone asked", std::this_thread::get_id()});
        calls().changed.notify_all();
    }
    speaker.play(700, 120);
    opener.join();
    letSound(speaker);
    speaker.settle();
    {
        std::lock_guard lock(calls().mutex);
        EXPECT_EQ(calls().startsDuringRelease, 0);
    }
    std::vector<std::string> order;
    for (const Call& call : made()) order.push_back(call.what);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "close", "tone asked", "finish", "start",
                                               "close", "finish"}));
    expectStretches(stretchesOf(samplesInFile(file_)), {{700, 120}});
}

}  // namespace
}  // namespace skel
