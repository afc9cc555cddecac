// What each prompt offers: the keys the page's touch keys show there, written
// here as a player sees them, and the only keys the pointer and the pad may
// type there.

#include "comforts/prompt_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "comforts/pad_keys.h"
#include "comforts/pointer_keys.h"
#include "pc/key_script.h"
#include "pc/screen.h"
#include "tests/support/key_names.h"

namespace skel {
namespace {

constexpr std::array<Prompt, 10> kPrompts = {
    Prompt::None, Prompt::Menu, Prompt::Rules, Prompt::Help,     Prompt::Turn,
    Prompt::Suit, Prompt::Quit, Prompt::Delay, Prompt::Continue, Prompt::AnotherRound};

// Every key a touch key, the pointer or the pad could type, and a few more.
const std::vector<std::string> kCandidates = {
    "1",    "2",    "3",     "4",  "5",    "6",     "7",     "8",   "9",   "0",  "D",   "S", "P",
    "H",    "Q",    "Y",     "N",  "d",    "s",     "p",     "h",   "q",   "y",  "n",   "X", "x",
    "Plus", "Left", "Right", "Up", "Down", "Enter", "Space", "Esc", "Tab", "F1", "Home"};

struct OfferCase {
    const char* name;
    Prompt prompt;
    std::vector<std::string> offered;  // key names, letters in both cases
    bool anyKey;
    bool inGame;
};

TEST(PromptKeys, EachPromptOffersItsKeys) {
    const OfferCase cases[] = {
        {"before the first wait", Prompt::None, {}, false, false},
        {"menu", Prompt::Menu, {"1", "2", "3"}, false, false},
        {"rules", Prompt::Rules, {"Space"}, true, false},
        {"help", Prompt::Help, {"Space"}, true, true},
        {"turn",
         Prompt::Turn,
         {"Left", "Enter", "Right", "D", "d", "S", "s", "P", "p", "H", "h", "Q", "q"},
         false,
         true},
        {"suit", Prompt::Suit, {"Left", "Enter", "Right"}, false, true},
        {"quit", Prompt::Quit, {"Y", "y", "N", "n"}, false, true},
        {"delay", Prompt::Delay, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, false, true},
        {"continue", Prompt::Continue, {"Space"}, true, true},
        {"another round", Prompt::AnotherRound, {"Space", "Q", "q"}, true, true},
    };
    ASSERT_EQ(std::size(cases), kPrompts.size());
    for (const OfferCase& c : cases) {
        for (const std::string& name : kCandidates) {
            std::string key = keyTextFromName(name).value();
            bool want = std::find(c.offered.begin(), c.offered.end(), name) != c.offered.end();
            EXPECT_EQ(promptOffers(c.prompt, key), want) << c.name << ", key " << name;
        }
        EXPECT_EQ(promptKeys(c.prompt).prompt, c.prompt) << c.name;
        EXPECT_EQ(promptKeys(c.prompt).anyKey, c.anyKey) << c.name;
        EXPECT_EQ(promptKeys(c.prompt).inGame, c.inGame) << c.name;
    }
}

// The keys the pointer or the pad types for one event at a prompt, as a key
// script, when the prompt does not offer the key it reads; "" when it does.
// Only the first key is the prompt's: the keys after it may answer what it
// brings up (a suit cap's Enter), and a turn's cursor keys are each read at
// the turn again.
std::string notOffered(Prompt prompt, const std::vector<std::string>& keys) {
    if (keys.empty() || promptOffers(prompt, keys.front())) return "";
    return testing::scriptOf(keys);
}

TEST(PromptKeys, ThePadTypesOnlyWhatThePromptOffers) {
    for (Prompt prompt : kPrompts) {
        for (int digit = 1; digit <= 9; ++digit) {
            for (PadButton button : {PadButton::A, PadButton::B, PadButton::X, PadButton::Y,
                                     PadButton::Back, PadButton::Start, PadButton::Up,
                                     PadButton::Down, PadButton::Left, PadButton::Right}) {
                EXPECT_EQ(notOffered(prompt, keysForPad(prompt, PadView{digit}, button)), "")
                    << promptName(prompt) << ", delay " << digit << ", button "
                    << static_cast<int>(button);
            }
        }
    }
}

// Every cell of the screen, with each button and wheel step, over hands of
// one to many cards with the cursor on different cards, and each delay digit.
TEST(PromptKeys, ThePointerTypesOnlyWhatThePromptOffers) {
    const HandView hands[] = {
        {1, 5, 49, 1}, {7, 5, 49, 4}, {7, 101, 49, 9}, {25, 37, 49, 5}, {36, 5, 77, 2}};
    for (Prompt prompt : kPrompts) {
        for (const HandView& hand : hands) {
            for (int y = 4; y < Screen::kHeight; y += 8) {
                for (int x = 4; x < Screen::kWidth; x += 8) {
                    for (PointerButton button :
                         {PointerButton::Left, PointerButton::Right, PointerButton::WheelUp,
                          PointerButton::WheelDown}) {
                        std::string stray =
                            notOffered(prompt, keysForPointer(prompt, hand, {x, y, button}));
                        ASSERT_EQ(stray, "") << promptName(prompt) << " at " << x << "," << y
                                             << ", button " << static_cast<int>(button);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace skel
