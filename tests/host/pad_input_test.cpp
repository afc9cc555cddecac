// What pads hold, as it changes over time, becomes presses: one as a button
// goes down, and repeats of a held direction as a held key repeats.

#include "host/pad_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace skel {
namespace {

// Feeds made-up pad states and times to the input code, so no pad or real clock is needed.
// Timelines run a PadPresses object through successive states and compare the presses it returns,
// and a further test asks it when the next repeat is due. The stick and standard layout tests
// check plain conversions into the same PadButtons bit mask, for which these constants are
// shorthand.
constexpr PadButtons kA = padBit(PadButton::A);
constexpr PadButtons kB = padBit(PadButton::B);
constexpr PadButtons kLeft = padBit(PadButton::Left);
constexpr PadButtons kRight = padBit(PadButton::Right);

// Joins the presses in the order given, so A then B reads "A B" and no presses read as an empty
// string. The table is indexed by the enum's value and must keep the order of PadButton.
std::string namesOf(const std::vector<PadButton>& presses) {
    static const char* const names[] = {"A",     "B",  "X",    "Y",    "Back",
                                        "Start", "Up", "Down", "Left", "Right"};
    std::string text;
    for (PadButton button : presses) {
        text += (text.empty() ? "" : " ") + std::string(names[static_cast<int>(button)]);
    }
    return text;
}

// One look at the pad: ms is the time on the timeline, not the time since the step before, and
// held is the whole state, not what changed.
struct Step {
    double ms;
    PadButtons held;
    const char* want;  // the presses of this step
};

struct TimelineCase {
    const char* name;
    std::vector<Step> steps;
};

class PadPressesTimeline : public ::testing::TestWithParam<TimelineCase> {};

// One PadPresses lives through the whole case, since each answer depends on the earlier steps.
// Steps that expect nothing still call update, which shows that no press slips out early.
TEST_P(PadPressesTimeline, GivesThePressesOfEachStep) {
    PadPresses presses;
    for (const Step& step : GetParam().steps) {
        EXPECT_EQ(namesOf(presses.update(step.held, step.ms)), step.want)
            << "at " << step.ms << " ms";
    }
}

// Taken from the class so that the timelines follow a change of its timing. The fixed times mixed
// in still need kFirst above 300 and 10 + kFirst below 700, or time would run backwards between
// steps.
constexpr double kFirst = PadPresses::kRepeatDelayMs;
constexpr double kEvery = PadPresses::kRepeatIntervalMs;

// Times just before and at a due moment pin the limit: nothing at kFirst - 1, a repeat at kFirst.
// In the late look, eleven repeats have fallen due by kFirst + 10 * kEvery, yet one comes out and
// the next waits a full interval. When Right joins Left at 300, the wait starts again for Right:
// kFirst, when Left was due, gives nothing and 300 + kFirst gives Right. Once Right is let go,
// Left stays silent though still held.
INSTANTIATE_TEST_SUITE_P(
    Timelines, PadPressesTimeline,
    ::testing::Values(
        TimelineCase{"a button once, held or not",
                     {{0, kA, "A"}, {100, kA, ""}, {900, kA, ""}, {950, 0, ""}, {1000, kA, "A"}}},
        TimelineCase{"two buttons at once, in the table's order", {{0, kB | kA, "A B"}}},
        TimelineCase{"a held direction waits, then repeats",
                     {{0, kRight, "Right"},
                      {kFirst - 1, kRight, ""},
                      {kFirst, kRight, "Right"},
                      {kFirst + kEvery - 1, kRight, ""},
                      {kFirst + kEvery, kRight, "Right"},
                      {kFirst + 2 * kEvery, kRight, "Right"}}},
        TimelineCase{"released, it stops",
                     {{0, kLeft, "Left"}, {kFirst - 10, 0, ""}, {kFirst + 100, 0, ""}}},
        TimelineCase{"a late look gives one repeat, not a burst",
                     {{0, kRight, "Right"},
                      {kFirst + 10 * kEvery, kRight, "Right"},
                      {kFirst + 10 * kEvery + 1, kRight, ""},
                      {kFirst + 11 * kEvery, kRight, "Right"}}},
        TimelineCase{"the latest direction repeats",
                     {{0, kLeft, "Left"},
                      {300, kLeft | kRight, "Right"},
                      {kFirst, kLeft | kRight, ""},
                      {300 + kFirst, kLeft | kRight, "Right"}}},
        TimelineCase{
            "a button does not repeat, nor stop a direction",
            {{0, kRight, "Right"}, {100, kRight | kA, "A"}, {kFirst, kRight | kA, "Right"}}},
        TimelineCase{"the latest direction let go, the other does not take over",
                     {{0, kLeft, "Left"},
                      {100, kLeft | kRight, "Right"},
                      {200, kLeft, ""},
                      {100 + kFirst, kLeft, ""},
                      {2000, kLeft, ""}}}),
    testing::CaseNamed{});

// The due time is absolute and empty while no direction repeats. Left pressed at 10 is due at 10 +
// kFirst; the update at that moment uses up the repeat and moves the due time on by kEvery.
// Letting go of Left clears it, even with A still held.
TEST(PadPresses, TellsWhenTheNextRepeatIsDue) {
    PadPresses presses;
    EXPECT_FALSE(presses.nextRepeatMs());
    presses.update(kA, 0);
    EXPECT_FALSE(presses.nextRepeatMs()) << "a face button has no repeat";
    presses.update(kA | kLeft, 10);
    EXPECT_EQ(presses.nextRepeatMs(), 10 + kFirst);
    presses.update(kA | kLeft, 10 + kFirst);
    EXPECT_EQ(presses.nextRepeatMs(), 10 + kFirst + kEvery);
    presses.update(kA, 700);
    EXPECT_FALSE(presses.nextRepeatMs());
}

// The y axis grows downwards, so -0.8 is up and 0.7 is down.
struct StickCase {
    const char* name;
    double x;
    double y;
    PadButtons want;
};

class Stick : public ::testing::TestWithParam<StickCase> {};

TEST_P(Stick, PointsWhereItIsPushedFromHalfWay) {
    EXPECT_EQ(stickDirections(GetParam().x, GetParam().y), GetParam().want);
}

// The limit is 0.5 on each axis and counts as pushed, while -0.45 does not. The axes are judged
// apart, so a diagonal gives two directions at once.
INSTANTIATE_TEST_SUITE_P(
    Directions, Stick,
    ::testing::Values(StickCase{"at rest", 0.0, 0.0, 0}, StickCase{"drifting", 0.3, -0.45, 0},
                      StickCase{"half-way right", 0.5, 0.1, kRight},
                      StickCase{"fully left", -1.0, 0.0, kLeft},
                      StickCase{"up", 0.0, -0.8, padBit(PadButton::Up)},
                      StickCase{"down and left", -0.7, 0.7, kLeft | padBit(PadButton::Down)}),
    testing::CaseNamed{});

// The browser's standard layout: faces 0 to 3, Back 8, Start 9, the D-pad
// 12 to 15; the shoulders, triggers and stick presses mean nothing here.
TEST(StandardLayout, NamesTheButtonsByTheirIndex) {
    // A want of 0 means the button sets no bit at all.
    const struct {
        int index;
        PadButtons want;
    } cases[] = {{0, kA},
                 {1, kB},
                 {2, padBit(PadButton::X)},
                 {3, padBit(PadButton::Y)},
                 {4, 0},
                 {5, 0},
                 {6, 0},
                 {7, 0},
                 {8, padBit(PadButton::Back)},
                 {9, padBit(PadButton::Start)},
                 {10, 0},
                 {11, 0},
                 {12, padBit(PadButton::Up)},
                 {13, padBit(PadButton::Down)},
                 {14, kLeft},
                 {15, kRight},
                 {16, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(standardLayoutButtons(1u << c.index), c.want) << "button " << c.index;
    }
    // Buttons held together each keep their own bit in the result.
    EXPECT_EQ(standardLayoutButtons((1u << 0) | (1u << 15)), kA | kRight);
}

}  // namespace
}  // namespace skel
