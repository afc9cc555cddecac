// What a backend receives of the narration, in-process: each line with
// whether it is about the cursor, the captions of the tones, and the
// description of the screen again when the player asks for it during a wait
// (which the game never sees as a key).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/run_game.h"
#include "comforts/narration.h"
#include "engine/game_events.h"
#include "engine/shell_hooks.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "screens/startup.h"
#include "state/game_state.h"
#include "tests/support/fake_backend.h"
#include "tests/support/headless_machine.h"

namespace skel {
namespace {

using Heard = testing::Narrated;
using testing::OutOfKeys;

const std::string kRight{keys::kRight};
const std::string kEnter = "\r";

class BackendHooks : public ::testing::Test {
  protected:
    // Plays the keys, one at each wait, from start-up at the time of day of
    // the harness tests' deal (12:00:00) until they run out. Before the wait
    // numbered describeAtWait (from 0) it asks for the description, as F2
    // does in the window, and keeps only what is heard from there on.
    void play(const std::vector<std::string>& keys, int describeAtWait = -1,
              std::optional<Question> question = std::nullopt) {
        auto backend = std::make_unique<testing::FakeBackend>();
        for (const std::string& key : keys) backend->bursts.push_back({key});
        listener_ = backend.get();
        description_.clear();
        pauses_.clear();
        backend->onPause = [this](KeySink&) {
            pauses_.push_back({listener_->narrated.size(), gs.suitToMatch});
        };
        backend->onWait = [this, describeAtWait, question](KeySink& sink) {
            if (listener_->waits - 1 != describeAtWait) return;
            description_ = sink.screenDescription();
            heardBefore_ = listener_->narrated;
            topCard_ = cardName(gs.topCard) + ". Suit to match: " + suitName(gs.suitToMatch);
            listener_->narrated.clear();
            if (question) {
                sink.questionAsked(*question);
            } else {
                sink.describeRequested();
            }
        };
        testing::TestMachine().installOn(std::move(backend));
        resetGameState();
        wireRun(machine(), {.pointerKeys = false, .padKeys = false});
        startUp();
        EXPECT_THROW(mainMenu(), OutOfKeys);
    }
    void TearDown() override {
        installGameEvents(nullptr);
        installShellHooks(ShellHooks{});
    }

    // At the start of each pause: how many lines had been said, and the
    // suit to match.
    struct PauseBegun {
        std::size_t said = 0;
        Suit suitToMatch = Suit::Spades;
    };
    std::vector<PauseBegun> pauses_;
    testing::FakeBackend* listener_ = nullptr;
    std::vector<std::string> description_;
    std::vector<Heard> heardBefore_;
    std::string topCard_;
};

// After a lay and the computer's answer, each short question is answered in
// one line, after a key taken (so that it stops what is stale), never as a
// line about the cursor; the game goes on as if nothing had been pressed.
TEST_F(BackendHooks, EachShortQuestionIsAnsweredInOneLine) {
    const std::vector<std::string> keys = {"2",    kRight, kRight, kRight,
                                           kRight, kRight, kEnter, kRight};
    struct Case {
        const char* name;
        Question question;
    };
    for (const Case& c :
         {Case{"last line", Question::LastLine}, Case{"top card", Question::TopCard},
          Case{"computer's move", Question::ComputerMove}, Case{"score", Question::Score}}) {
        SCOPED_TRACE(c.name);
        play(keys, 7, c.question);
        ASSERT_FALSE(heardBefore_.empty());
        std::string computerLine;
        for (std::size_t i = 0; i + 1 < heardBefore_.size(); ++i) {
            // The move is said on its own, and the prompt right after it.
            if (heardBefore_[i].line.starts_with("The computer lays ") &&
                heardBefore_[i + 1].line.starts_with("Your play: ")) {
                computerLine = heardBefore_[i].line;
            }
        }
        ASSERT_FALSE(computerLine.empty())
            << "the computer did not answer the lay, then the prompt";
        const std::string want[] = {heardBefore_.back().line, "Top card " + topCard_ + ".",
                                    computerLine, "Your total: 0. The computer's total: 0."};
        ASSERT_GE(listener_->narrated.size(), 2u);
        EXPECT_EQ(listener_->narrated[0], (Heard{want[static_cast<int>(c.question)], false}));
        ASSERT_EQ(listener_->keysTakenAt.size(), keys.size() + 1);
        EXPECT_EQ(listener_->keysTakenAt[7], 0u) << "the question was not told as a key";
        const Heard& last = listener_->narrated.back();
        EXPECT_TRUE(last.aboutCursor && last.line.ends_with(", card 2 of 6"))
            << "the key after the question was not the next key taken: " << last.line;
    }
}

// The computer's move is said as soon as it has chosen its card, so that it
// is heard during the pause before the card is shown; an eight's line names
// the suit before it stands. The prompt is its own line once the turn has
// begun, after every pause of the computer's turn.
TEST_F(BackendHooks, TheComputersMoveIsSaidBeforeItsPauseAndThePromptAfter) {
    // A lay, an eight and its suit, then a lay that the computer answers
    // with an eight.
    play({"2", kRight, kRight, kRight, kRight, kRight, kEnter, kRight, kRight, kRight, kRight,
          kRight, kEnter, kEnter, kRight, kEnter});
    const std::vector<Heard>& heard = listener_->narrated;
    std::vector<std::size_t> moves;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (heard[i].line.starts_with("The computer lays ")) moves.push_back(i);
    }
    ASSERT_EQ(moves.size(), 3u) << "the deal changed";
    for (std::size_t move : moves) {
        SCOPED_TRACE(heard[move].line);
        ASSERT_LT(move + 1, heard.size());
        EXPECT_TRUE(heard[move + 1].line.starts_with("Your play: ")) << heard[move + 1].line;
        bool saidBeforeAPause = false;
        for (const PauseBegun& pause : pauses_) saidBeforeAPause |= pause.said == move + 1;
        EXPECT_TRUE(saidBeforeAPause) << "the move was not said before the pause that shows it";
    }
    const std::string& eight = heard[moves.back()].line;
    ASSERT_TRUE(eight.starts_with("The computer lays 8 of ")) << "the deal changed: " << eight;
    EXPECT_EQ(eight, "The computer lays " + cardName(gs.topCard) + " and names " +
                         suitName(gs.suitToMatch) + "; it holds " +
                         std::to_string(gs.computerCount) + ".");
    auto firstPause = std::find_if(pauses_.begin(), pauses_.end(), [&](const PauseBegun& pause) {
        return pause.said == moves.back() + 1;
    });
    ASSERT_NE(firstPause, pauses_.end());
    EXPECT_NE(firstPause->suitToMatch, gs.suitToMatch)
        << "the named suit stood already in the eight's pause";
}

TEST_F(BackendHooks, CursorLinesAreMarkedAndOthersAreNot) {
    play({"2", kRight});
    ASSERT_GE(listener_->narrated.size(), 2u);
    EXPECT_EQ(listener_->narrated.back(), (Heard{"9 of spades, card 2 of 7", true}));
    for (std::size_t i = 0; i + 1 < listener_->narrated.size(); ++i) {
        EXPECT_FALSE(listener_->narrated[i].aboutCursor) << listener_->narrated[i].line;
    }
}

// A backend that speaks cancels what is pending when told a key was taken:
// each key is told before any line of its answer, and a description asked
// for is told too, so that it replaces what was queued.
TEST_F(BackendHooks, EachKeyIsToldBeforeItsAnswer) {
    play({"2", kRight, kRight});
    const std::vector<Heard>& heard = listener_->narrated;
    ASSERT_EQ(listener_->keysTakenAt.size(), 3u);
    EXPECT_GT(listener_->keysTakenAt[0], 0u) << "the menu's lines came before the first key";
    EXPECT_EQ(listener_->keysTakenAt[1] + 1, listener_->keysTakenAt[2]);
    EXPECT_EQ(heard.at(listener_->keysTakenAt[1]), (Heard{"9 of spades, card 2 of 7", true}));
    EXPECT_EQ(listener_->keysTakenAt[2] + 1, heard.size());
    EXPECT_EQ(heard.back(), (Heard{"6 of spades, card 3 of 7", true}));

    play({"2", kRight}, 1);
    ASSERT_EQ(listener_->keysTakenAt.size(), 3u) << "the request was not told as a key";
    EXPECT_EQ(listener_->keysTakenAt[1], 0u) << "the description was not told before its lines";
    // The description is said in one line.
    EXPECT_EQ(listener_->keysTakenAt[2], 1u);
    ASSERT_FALSE(listener_->narrated.empty());
    EXPECT_EQ(listener_->narrated[0], (Heard{spokenAsOne(description_), false}));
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
        "Top card 5 of diamonds.",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line, split to fit
        "Your hand: 9 of clubs, 9 of spades, 6 of spades, 2 of spades, 3 of clubs, 5 of hearts, "
        "8 of spades.",
        "The computer holds 7 cards.", "Sound Off", "Your play.",
        "Cursor on 9 of clubs, card 1 of 7."};
    EXPECT_EQ(description_, expected);
    // Said in one line, each line a sentence; the message line gets its stop.
    ASSERT_EQ(listener_->narrated.size(), 2u);
    EXPECT_EQ(listener_->narrated[0],
              (Heard{"Top card 5 of diamonds. Your hand: 9 of clubs, 9 of spades, 6 of spades, 2 "
                     "of spades, 3 of clubs, 5 of hearts, 8 of spades. The computer holds 7 "
                     "cards. Sound Off. Your play. Cursor on 9 of clubs, card 1 of 7.",
                     false}));
    EXPECT_EQ(listener_->narrated.back(), (Heard{"9 of spades, card 2 of 7", true}));
    EXPECT_EQ(gs.cursorX, 21) << "the key after the request was not the next key taken";
}

}  // namespace
}  // namespace skel
