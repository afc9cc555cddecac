#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/suit.h"

namespace skel {

inline constexpr int kDeckSize = 44;
inline constexpr int kGlyphDataSize = 1008;

// Card tables, deck and hands count from 1: index 0 is never used.
using CardTable = std::array<int, kDeckSize + 1>;
using SuitTable = std::array<Suit, kDeckSize + 1>;

// Who ran out of cards in the round; the numbers are the trace's.
enum class Side : int { None = 0, Player = 1, Computer = 2 };

// Image buffers of the work images: 4 header bytes, then one 16-bit word a row.
using ValueImage = std::array<std::uint8_t, 4 + 8 * 2>;
using PipImage = std::array<std::uint8_t, 4 + 7 * 2>;

// The program's global variables. Everything starts at 0 (strings empty,
// no suit, nobody out, sound off) when the program starts and lives for the
// whole run.
struct GameState {
    CardTable cardValue{};
    SuitTable cardSuit{};
    CardTable deckOrder{};
    int deckTop = 0;
    CardTable playerHand{};
    int playerCount = 0;
    CardTable computerHand{};
    int computerCount = 0;
    int topCard = 0;
    Suit suitToMatch = Suit::None;

    int playerTotal = 0;
    int computerTotal = 0;
    Side wentOut = Side::None;
    int passCount = 0;
    int keepTurn = 0;
    int handPos = 0;
    int shownCount = 0;
    int cursorX = 0;
    int cursorY = 0;
    std::string lastKey;
    std::string roundEndKey;
    bool soundOn = false;
    int delaySetting = 0;
    int menuChoice = 0;

    std::string keyLeftArrow;
    std::string keyRightArrow;
    std::string keyLeftDigit;
    std::string keyRightDigit;

    std::array<std::uint8_t, 204> cursorImage{};
    ValueImage valueImageTop{};
    ValueImage valueImageBottom{};
    PipImage pipImageUpright{};
    PipImage pipImageInverted{};
    std::array<std::uint8_t, kGlyphDataSize> glyphData{};
};

// The one game state of the run.
extern GameState gs;

// Puts every variable back to its value at program start (for tests).
void resetGameState();

}  // namespace skel
