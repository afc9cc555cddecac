#include "comforts/key_caps.h"

#include <array>

#include "comforts/delay_dial.h"
#include "comforts/typed_keys.h"
#include "display/table.h"
#include "state/game_state.h"

namespace skel {
namespace {

using namespace typed_keys;

// Right of the computer's count ("Computer's" from column 27), below the line
// under the hand and above the message line: nothing of the table stands
// there in a turn, a suit choice or the delay question.
constexpr int kCountLastColumn = 27 + 10 - 1;
constexpr ScreenArea kTableCorner{kCountLastColumn * 8 + 1, 121, 320 - kCountLastColumn * 8 - 1,
                                  192 - 121};
static_assert(kQuitWordOnTable.lastColumn() < kCountLastColumn, "Q-QUIT reaches the corner");

// Between the hand's first row of cards and the line under the hand: no text
// stands there at the table (a second row of cards, in a hand of more than
// 18, is pictures only).
constexpr ScreenArea kTableMiddle{0, 64, 320, 112 - 64};
// Below the menu's box, above the message line.
constexpr ScreenArea kBelowMenu{0, 144, 320, 192 - 144};
// The last two rows inside a rules or help page's frame, which no page
// reaches.
constexpr ScreenArea kPageFoot{8, 176, 320 - 16, 192 - 176};
// Rows 14 to 17 of a tally of a hand and of the game's result: below the
// result's boxes of totals (to row 13) and above its line (row 18); on a
// hand's tally below its first row of cards (a second is pictures only) and
// above the hand's points (row 19).
constexpr ScreenArea kTallyMiddle{0, 104, 320, 136 - 104};
// Rows 20 to 24 of the totals: below "(Q TO QUIT)" (row 19), above the
// message line.
constexpr ScreenArea kBelowTotals{0, 152, 320, 192 - 152};

constexpr std::array<Suit, 4> kSuits = {Suit::Spades, Suit::Hearts, Suit::Diamonds, Suit::Clubs};

const char* suitName(Suit suit) {
    switch (suit) {
        case Suit::Spades:
            return "Spades";
        case Suit::Hearts:
            return "Hearts";
        case Suit::Diamonds:
            return "Diamonds";
        case Suit::Clubs:
            return "Clubs";
        case Suit::None:
            break;
    }
    return "";
}

// Right steps to the next suit, Left to the one before: the shorter way
// round, right when both are as long, then Enter takes it.
std::vector<std::string> keysToSuit(Suit shown, Suit wanted) {
    int forward = ((suitNumber(wanted) - suitNumber(shown)) % kSuitCount + kSuitCount) % kSuitCount;
    std::vector<std::string> keys;
    if (forward <= kSuitCount - forward) {
        keys.assign(static_cast<std::size_t>(forward), kRight);
    } else {
        keys.assign(static_cast<std::size_t>(kSuitCount - forward), kLeft);
    }
    keys.push_back(kEnter);
    return keys;
}

KeyCap keyCap(const std::string& key) {
    return KeyCap{key, {key}};
}

}  // namespace

PromptCaps promptCaps(Prompt prompt, Suit shownSuit) {
    PromptCaps caps;
    caps.clear = kTableCorner;
    if (prompt == Prompt::Turn || prompt == Prompt::Suit || prompt == Prompt::Delay ||
        prompt == Prompt::Quit) {
        caps.quiet = kTableMiddle;
    } else if (prompt == Prompt::Menu) {
        caps.quiet = kBelowMenu;
    } else if (prompt == Prompt::Rules || prompt == Prompt::Help) {
        caps.quiet = kPageFoot;
    } else if (prompt == Prompt::Continue) {
        caps.quiet = kTallyMiddle;
    } else if (prompt == Prompt::AnotherRound) {
        caps.quiet = kBelowTotals;
    }
    switch (prompt) {
        case Prompt::Turn:
            for (const std::string& key : {kDraw, kSound, kSetDelay, kHelp}) {
                caps.caps.push_back(keyCap(key));
            }
            break;
        case Prompt::Delay:
            for (int digit = 1; digit <= 9; ++digit) caps.caps.push_back(keyCap(digitKey(digit)));
            break;
        case Prompt::Suit:
            if (shownSuit == Suit::None) break;
            for (Suit suit : kSuits) {
                caps.caps.push_back(KeyCap{suitName(suit), keysToSuit(shownSuit, suit)});
            }
            break;
        case Prompt::None:
        case Prompt::Menu:
        case Prompt::Rules:
        case Prompt::Help:
        case Prompt::Quit:
        case Prompt::Continue:
        case Prompt::AnotherRound:
            break;
    }
    return caps;
}

PromptCaps currentPromptCaps(Prompt prompt) {
    PromptCaps caps = promptCaps(prompt, gs.suitToMatch);
    caps.shown = shownDelayDigit();
    return caps;
}

}  // namespace skel
