// What a backend receives of the narration, in-process: each line with
// whether it is about the cursor, the captions of the tones, and the
// description of the screen again when the player asks for it during a wait
// (which the game never sees as a key).

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend.h"
#include "dialogs.h"
#include "game_events.h"
#include "game_state.h"
#include "machine.h"
#include "narration.h"
#include "rules_help.h"
#include "shell_hooks.h"
#include "startup.h"

namespace skel {
namespace {

struct OutOfKeys {};

struct Heard {
    std::string line;
    bool aboutCursor = false;
    bool operator==(const Heard&) const = default;
};

// Types one key at each wait; before the wait numbered describeAtWait it
// asks for the description, as F2 does in the window.
class ListeningBackend final : public Backend {
  public:
    std::deque<std::string> keys;
    int describeAtWait = -1;
    int waits = 0;
    std::vector<Heard> heard;
    std::vector<std::string> captions;
    std::vector<std::string> description;

    void present(const Screen&) override {}
    void pollInput(KeySink&) override {}
    void waitInput(KeySink& sink, double) override {
        if (waits++ == describeAtWait) {
            description = sink.screenDescription();
            heard.clear();
            sink.describeRequested();
        }
        if (keys.empty()) throw OutOfKeys{};
        sink.keyTyped(keys.front());
        keys.pop_front();
    }
    double nowMs() override { return clockMs_; }
    void pause(KeySink&, double ms) override { clockMs_ += ms; }
    void playTone(KeySink&, int, double ms) override { clockMs_ += ms; }
    bool isHeadless() const override { return false; }
    void narrate(const std::string& line, bool aboutCursor) override {
        heard.push_back({line, aboutCursor});
    }
    void caption(const std::string& text) override { captions.push_back(text); }

  private:
    double clockMs_ = 0;
};

const std::string kRight{'\0', static_cast<char>(77)};
const std::string kEnter = "\r";

class BackendHooks : public ::testing::Test {
  protected:
    // Plays the keys from start-up at the time of day of the harness tests'
    // deal (12:00:00) until they run out.
    void play(std::deque<std::string> keys, int describeAtWait = -1) {
        auto backend = std::make_unique<ListeningBackend>();
        backend->keys = std::move(keys);
        backend->describeAtWait = describeAtWait;
        listener_ = backend.get();
        Machine::Options options;
        options.startSecondOfDay = 12 * 3600;
        options.dataDir = SKEL_BINARY_DIR "/data";
        installMachine(std::make_unique<Machine>(std::move(backend), std::move(options)));
        resetGameState();
        installNarration();
        installShellHooks(ShellHooks{.toggleSound = toggleSound,
                                     .setDelay = setDelay,
                                     .confirmQuit = confirmQuit,
                                     .showHelp = showHelp});
        startUp();
        EXPECT_THROW(mainMenu(), OutOfKeys);
    }
    void TearDown() override {
        installGameEvents(nullptr);
        installShellHooks(ShellHooks{});
    }

    ListeningBackend* listener_ = nullptr;
};

TEST_F(BackendHooks, CursorLinesAreMarkedAndOthersAreNot) {
    play({"2", kRight});
    ASSERT_GE(listener_->heard.size(), 2u);
    EXPECT_EQ(listener_->heard.back(), (Heard{"Card 2 of 7: 9 of spades", true}));
    for (std::size_t i = 0; i + 1 < listener_->heard.size(); ++i) {
        EXPECT_FALSE(listener_->heard[i].aboutCursor) << listener_->heard[i].line;
    }
}

TEST_F(BackendHooks, ARefusedCardIsCaptionedOnlyWithTheSoundOn) {
    play({"2", kRight, kEnter});
    EXPECT_EQ(listener_->captions, std::vector<std::string>{"Sound: refused card"});
    play({"2", "s", kRight, kEnter});
    EXPECT_TRUE(listener_->captions.empty());
}

// After S the message line reads "Sound Off", and the description asked for
// says so; the lines come to the backend only, and the game goes on as if
// nothing had been pressed.
TEST_F(BackendHooks, TheDescriptionAgainOnRequest) {
    play({"2", "s", kRight}, 2);
    std::vector<std::string> expected = {
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line, split to fit
        "Your hand: 9 of clubs, 9 of spades, 6 of spades, 2 of spades, 3 of clubs, 5 of hearts, "
        "8 of spades.",
        "Top card 5 of diamonds.",
        "Suit to match: diamonds.",
        "The computer holds 7 cards.",
        "Sound Off",
        "Your play.",
        "Cursor on card 1 of 7: 9 of clubs."};
    EXPECT_EQ(listener_->description, expected);
    ASSERT_EQ(listener_->heard.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listener_->heard[i], (Heard{expected[i], false}));
    }
    EXPECT_EQ(listener_->heard.back(), (Heard{"Card 2 of 7: 9 of spades", true}));
    EXPECT_EQ(gs.cursorX, 21) << "the key after the request was not the next key taken";
}

}  // namespace
}  // namespace skel
