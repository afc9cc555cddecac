// Pointer events wait in the keyboard buffer among the keys and are turned
// into keys only when the program reads their place, so a click is read
// against the state that the keys before it have left.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "pc/machine.h"
#include "tests/support/fake_backend.h"

namespace skel {
namespace {

using Input = std::variant<std::string, PointerEvent>;

// Hands its inputs to the machine all at once, at the first look.
class QueuedInput final : public testing::FakeBackend {
  public:
    explicit QueuedInput(std::vector<Input> inputs) : inputs_(std::move(inputs)) {}
    void pollInput(KeySink& sink) override {
        for (const Input& input : inputs_) {
            if (const auto* key = std::get_if<std::string>(&input)) {
                sink.keyTyped(*key);
            } else {
                sink.pointerPressed(std::get<PointerEvent>(input));
            }
        }
        inputs_.clear();
    }
    void waitInput(KeySink& sink, double) override { pollInput(sink); }

  private:
    std::vector<Input> inputs_;
};

Machine machineWith(std::vector<Input> inputs) {
    return Machine(std::make_unique<QueuedInput>(std::move(inputs)), Machine::Options{});
}

TEST(MachinePointer, ClicksBecomeKeysInTheirPlaceWhenRead) {
    Machine machine = machineWith({"a", PointerEvent{10, 20, PointerButton::Left}, "b",
                                   PointerEvent{30, 40, PointerButton::Right}});
    std::string state = "before";
    std::vector<std::string> seen;
    machine.setPointerMapper([&](const PointerEvent& event) {
        seen.push_back(state + " " + std::to_string(event.x) + "," + std::to_string(event.y));
        if (event.button == PointerButton::Right) return std::vector<std::string>{};
        return std::vector<std::string>{"x", "y"};
    });
    EXPECT_EQ(machine.pollKey(), "a");
    EXPECT_TRUE(seen.empty()) << "the click was turned into keys before its turn";
    state = "after a";
    EXPECT_EQ(machine.waitKey(Prompt::Turn), "x");
    EXPECT_EQ(machine.pollKey(), "y");
    EXPECT_EQ(machine.pollKey(), "b");
    EXPECT_EQ(machine.pollKey(), "") << "a click without keys gives none";
    EXPECT_EQ(seen, (std::vector<std::string>{"after a 10,20", "after a 30,40"}));
}

TEST(MachinePointer, WithoutAMappingClicksAreDropped) {
    Machine machine = machineWith({PointerEvent{1, 1, PointerButton::Left}, "k"});
    EXPECT_EQ(machine.pollKey(), "k");
    EXPECT_EQ(machine.pollKey(), "");
}

// A typed key is read through the key mapper when its turn comes, after the
// click before it has been turned into keys; the key script's keys never are.
TEST(MachinePointer, TypedKeysAreReadThroughTheKeyMapperScriptKeysAreNot) {
    Machine::Options options;
    std::string error;
    options.script = parseKeyScript("x", error).value();
    Machine machine(std::make_unique<QueuedInput>(
                        std::vector<Input>{PointerEvent{1, 1, PointerButton::Left}, "e", "k"}),
                    std::move(options));
    bool clicked = false;
    machine.setPointerMapper([&](const PointerEvent&) {
        clicked = true;
        return std::vector<std::string>{};
    });
    std::vector<std::string> asked;
    machine.setKeyMapper([&](const std::string& key) {
        asked.push_back(key + (clicked ? " after the click" : " before the click"));
        if (key == "e") return std::vector<std::string>{"1", "2"};
        return std::vector<std::string>{key};
    });
    EXPECT_EQ(machine.waitKey(Prompt::Turn), "x");
    EXPECT_EQ(machine.waitKey(Prompt::Turn), "1");
    EXPECT_EQ(machine.pollKey(), "2");
    EXPECT_EQ(machine.pollKey(), "k");
    EXPECT_EQ(asked, (std::vector<std::string>{"e after the click", "k after the click"}));
    EXPECT_EQ(machine.waitNumber(), 2u);
}

}  // namespace
}  // namespace skel
