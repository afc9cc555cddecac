#include "host/sdl/window_title.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace skel {
namespace {

using namespace std::chrono_literals;

class WindowTitleTest : public ::testing::Test {
  protected:
    std::vector<std::string> set_;
    WindowTitle title_{"Game", [this](const std::string& text) { set_.push_back(text); }};
    WindowTitle::Clock::time_point start_{};
};

TEST_F(WindowTitleTest, ShowsTheMessageUntilItsTimeThenTheNameAgain) {
    EXPECT_FALSE(title_.restoreAt());
    title_.show("Saved", 3s, start_);
    EXPECT_EQ(set_, std::vector<std::string>{"Saved"});
    EXPECT_EQ(title_.restoreAt(), start_ + 3s);
    title_.restoreIfDue(start_ + 2999ms);
    EXPECT_EQ(title_.shown(), "Saved");
    title_.restoreIfDue(start_ + 3s);
    EXPECT_EQ(set_, (std::vector<std::string>{"Saved", "Game"}));
    EXPECT_FALSE(title_.restoreAt());
    title_.restoreIfDue(start_ + 10s);
    EXPECT_EQ(set_.size(), 2u) << "restoring twice sets the title once";
}

TEST_F(WindowTitleTest, ASecondMessageTakesOverTheTime) {
    title_.show("First", 3s, start_);
    title_.show("Second", 3s, start_ + 2s);
    title_.restoreIfDue(start_ + 4s);
    EXPECT_EQ(title_.shown(), "Second") << "the first message's time is over, not the second's";
    title_.restoreIfDue(start_ + 5s);
    EXPECT_EQ(set_, (std::vector<std::string>{"First", "Second", "Game"}));
}

TEST_F(WindowTitleTest, TheSameMessageAgainOnlyExtendsIt) {
    title_.show("Saved", 3s, start_);
    title_.show("Saved", 3s, start_ + 2s);
    EXPECT_EQ(set_, std::vector<std::string>{"Saved"});
    title_.restoreIfDue(start_ + 4s);
    EXPECT_EQ(title_.shown(), "Saved");
}

}  // namespace
}  // namespace skel
