#pragma once

// An in-process machine for the engine's tests, on the tests' fake backend:
// it hands the engine one burst of keys at each blocking wait, from a queue
// or from a callback that reads the game state, and throws OutOfKeys when it
// has none. Pauses can be watched; tones go to the machine's log.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/run_game.h"
#include "display/hand.h"
#include "display/table.h"
#include "engine/cards.h"
#include "engine/game_flow.h"
#include "engine/rules.h"
#include "engine/shell_hooks.h"
#include "engine/status_panel.h"
#include "pc/backend.h"
#include "pc/key_script.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "screens/dialogs.h"
#include "screens/rules_help.h"
#include "screens/startup.h"
#include "state/game_state.h"
#include "tests/support/fake_backend.h"
#include "tests/support/headless_machine.h"
#include "tests/support/screen_cells.h"
#include "tests/support/state_printing.h"

namespace skel {

inline bool operator==(CardFace a, CardFace b) {
    return a.value == b.value && a.suit == b.suit;
}

inline std::ostream& operator<<(std::ostream& out, CardFace card) {
    return out << card.value << "/" << card.suit;
}

inline std::ostream& operator<<(std::ostream& out, const std::vector<CardFace>& cards) {
    out << "[";
    for (std::size_t i = 0; i < cards.size(); ++i) out << (i ? " " : "") << cards[i];
    return out << "]";
}

}  // namespace skel

namespace skel::testing {

// The key texts of a script ("Right Enter", "q+y"), burst by burst.
inline std::deque<std::vector<std::string>> burstsOf(const std::string& script) {
    std::string error;
    auto parsed = parseKeyScript(script, error);
    EXPECT_TRUE(parsed.has_value()) << script << ": " << error;
    std::deque<std::vector<std::string>> bursts;
    if (parsed) {
        for (const Burst& burst : *parsed) bursts.push_back(burst.keys);
    }
    return bursts;
}

inline std::string keyText(const std::string& name) {
    auto text = keyTextFromName(name);
    EXPECT_TRUE(text.has_value()) << name;
    return text.value_or("");
}

// Installs a machine with a FakeBackend, starts the program up (glyph data,
// key texts, settings, cursor, seed) and installs the shell's dialogs.
inline FakeBackend& installTestMachine(int startSecondOfDay = 12 * 3600) {
    FakeBackend& backend =
        TestMachine().startingAt(startSecondOfDay).installOn(std::make_unique<FakeBackend>());
    resetGameState();
    startUp();
    wireRun(machine(), kNoComforts);
    return backend;
}

// The CardId that the freshly built tables give a value and suit.
constexpr int cardId(CardFace card) {
    return (suitNumber(card.suit) - 1) * 11 + card.value;
}

inline CardFace faceOf(int id) {
    return CardFace{gs.cardValue[id], gs.cardSuit[id]};
}

inline std::vector<CardFace> facesOf(const CardTable& hand, int count) {
    std::vector<CardFace> faces;
    for (int i = 1; i <= count; ++i) faces.push_back(faceOf(hand[i]));
    return faces;
}

// A table in the middle of a round, given by the cards' faces.
struct Layout {
    std::vector<CardFace> player{};
    std::vector<CardFace> computer{};
    CardFace top{5, Suit::Spades};
    Suit suitToMatch = Suit::None;  // None: the top card's own suit
    std::vector<CardFace> pile{};   // in the order they would be drawn
};

// Builds the card tables and puts the cards where the layout says; every
// other card sits below the pile among the cards already out of play. Then
// draws the table as a round's set-up and the start of a player turn do,
// with the cursor on the first card.
inline void setTable(const Layout& layout) {
    buildCardTables();
    std::vector<bool> used(kDeckSize + 1, false);
    auto take = [&](CardFace card) {
        int id = cardId(card);
        EXPECT_FALSE(used[id]) << "card " << card << " used twice";
        used[id] = true;
        return id;
    };
    gs.playerCount = static_cast<int>(layout.player.size());
    for (int i = 0; i < gs.playerCount; ++i) gs.playerHand[i + 1] = take(layout.player[i]);
    gs.computerCount = static_cast<int>(layout.computer.size());
    for (int i = 0; i < gs.computerCount; ++i) gs.computerHand[i + 1] = take(layout.computer[i]);
    gs.topCard = take(layout.top);
    gs.suitToMatch = layout.suitToMatch != Suit::None ? layout.suitToMatch : layout.top.suit;
    gs.deckTop = static_cast<int>(layout.pile.size());
    for (int i = 0; i < gs.deckTop; ++i) gs.deckOrder[gs.deckTop - i] = take(layout.pile[i]);
    int position = gs.deckTop;
    for (int id = 1; id <= kDeckSize; ++id) {
        if (!used[id]) gs.deckOrder[++position] = id;
    }
    gs.shownCount = gs.playerCount;
    clearScreen();
    layOutRound();
    showStatus(Status::YourPlay);
    machine().takeToneLog();
}

// count characters of a screen line from a column (1..40) on.
inline std::string textAt(const std::vector<std::string>& screen, int row, int column, int count) {
    std::vector<std::string> cells = cellsOf(screen.at(static_cast<std::size_t>(row - 1)));
    std::string text;
    for (int c = column; c < column + count && c <= static_cast<int>(cells.size()); ++c) {
        text += cells[static_cast<std::size_t>(c - 1)];
    }
    return text;
}

inline std::string rtrim(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

inline std::string screenRow(int row) {
    return rtrim(machine().screen().asText().at(static_cast<std::size_t>(row - 1)));
}

inline std::string screenAt(int row, int column, int count) {
    return textAt(machine().screen().asText(), row, column, count);
}

using Tones = std::vector<std::pair<int, int>>;

inline Tones takeTones() {
    Tones tones;
    for (const ToneRecord& tone : machine().takeToneLog()) {
        tones.emplace_back(tone.frequencyHz, tone.durationTicks);
    }
    return tones;
}

// Types one burst of a script at each wait and keeps the screen that each
// wait showed, the last one (where the keys ran out) included.
struct WaitRecorder {
    std::vector<std::vector<std::string>> screens;
    std::vector<std::string> roundEndKeys;  // gs.roundEndKey as each wait began

    void attach(FakeBackend& backend, const std::string& script) {
        backend.keySource =
            [this, bursts = burstsOf(script)]() mutable -> std::optional<std::vector<std::string>> {
            screens.push_back(machine().screen().asText());
            roundEndKeys.push_back(gs.roundEndKey);
            if (bursts.empty()) return std::nullopt;
            std::vector<std::string> burst = std::move(bursts.front());
            bursts.pop_front();
            return burst;
        };
    }
};

// The first column (1..40) of a screen line that is not blank, 0 for none.
inline int firstColumn(const std::string& line) {
    std::vector<std::string> cells = cellsOf(line);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] != " ") return static_cast<int>(i) + 1;
    }
    return 0;
}

// Runs an operation until it returns or reaches a wait with no key; true
// when it returned.
template <typename Operation>
bool runUntilWait(Operation operation) {
    try {
        operation();
        return true;
    } catch (const OutOfKeys&) {
        return false;
    }
}

}  // namespace skel::testing
