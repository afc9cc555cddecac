#pragma once

// What the shell's screens must read as text, and small helpers over the
// traces of headless runs that show them.

#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "display/hand.h"
#include "tests/support/game_process.h"
#include "tests/support/screen_cells.h"

namespace skel::shelltest {

using testing::cellsOf;

using ScreenText = std::vector<std::string>;

// A cell of the screen text that holds pixels other than a glyph, such as the
// magenta frame lines.
inline const std::string kShade = "\xE2\x96\x92";

inline std::string shades(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += kShade;
    return text;
}

inline std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Columns first..last (1-based) of a line of screen text.
inline std::string columns(const std::string& line, int first, int last) {
    std::vector<std::string> cells = cellsOf(line);
    std::string text;
    for (int column = first; column <= last && column <= static_cast<int>(cells.size()); ++column) {
        text += cells[static_cast<std::size_t>(column - 1)];
    }
    return text;
}

// The line with its cells from column first on replaced by the text.
inline std::string withColumns(const std::string& line, int first, const std::string& text) {
    std::vector<std::string> cells = cellsOf(line);
    std::vector<std::string> replacement = cellsOf(text);
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        std::size_t at = static_cast<std::size_t>(first - 1) + i;
        if (at < cells.size()) cells[at] = replacement[i];
    }
    std::string joined;
    for (const std::string& cell : cells) joined += cell;
    return joined;
}

// A run of lines printed from column 2, one a row, starting at firstRow.
struct TextBlock {
    int firstRow;
    std::vector<std::string> lines;
};

// A screen inside the double frame: the frame lines make every cell of rows
// 1 and 25 and of columns 1 and 40 a shaded cell, except where the title
// (row 1) and the prompt (row 25) are printed over them.
inline ScreenText framedScreen(const std::string& title, int titleColumn,
                               const std::vector<TextBlock>& blocks, const std::string& prompt,
                               int promptColumn) {
    std::vector<std::string> body(26, "");
    for (const TextBlock& block : blocks) {
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
            body[static_cast<std::size_t>(block.firstRow) + i] = block.lines[i];
        }
    }
    ScreenText screen;
    int titleEnd = titleColumn + static_cast<int>(title.size());
    screen.push_back(shades(titleColumn - 1) + title + shades(41 - titleEnd));
    for (int row = 2; row <= 24; ++row) {
        screen.push_back(kShade + padded(body[static_cast<std::size_t>(row)], 38) + kShade);
    }
    int promptEnd = promptColumn + static_cast<int>(prompt.size());
    screen.push_back(shades(promptColumn - 1) + prompt + shades(41 - promptEnd));
    return screen;
}

inline const std::vector<std::string> kRulesPageOne = {
    "Skelvandrium is a card game",
    "consisting of two players (you",
    "and the computer) and a deck of",
    "44 cards made up of four suits",
    "(hearts, spades, diamonds, clubs)",
    "of 11 cards each (numbered 1 - 11).",
    "",
    "The game is played in a series of",
    "rounds in which each player tries to",
    "get rid of all his/her/its cards.",
    "The total value of the cards left",
    "over in a player's hand is combined",
    "with that player's total score for",
    "the game.",
    "",
    "The game ends when one player's score",
    "has reached 100 or more.  The player",
    "with the lower score at that time",
    "wins.",
};

inline const std::vector<std::string> kRulesPageTwo = {
    "Players get rid of cards by playing",
    "them one at a time on the discard",
    "pile.",
    "",
    "To play a card, the card to be played",
    "must either match the card on top of",
    "the discard pile's value OR the",
    "current suit to match.  If you have",
    "no card which matches either the top",
    "card value or the current suit to",
    "match, you must repeatedly draw from",
    "the deck until you get one or, if",
    "there are no more cards in the deck,",
    "pass.",
    "",
    "The current suit to match is usually",
    "the suit of the card currently on top",
    "of the discard pile.  The suit,",
    "though, can be changed.",
};

inline const std::vector<std::string> kRulesPageThree = {
    "Eights are wild cards and may be",
    "played at any time regardless of the",
    "top card value and the suit to match.",
    "",
    "When you play an eight, you have the",
    "option of changing the suit to match.",
    "Just flip through the various suits",
    "with the move keys and when you",
    "reach a desired suit, press [ENTER].",
    "",
    "Special Note:  At the end of a round,",
    "all cards count their face value",
    "toward your final score except eights.",
    "Any eights left over in a hand count",
    "as 25.",
};

inline const std::vector<std::string> kKeyList = {
    "left arrow  = Cursor Left/Change Suit",
    "right arrow = Cursor Right/Change Suit",
    "          D = Draw From Deck/Pass",
    "          S = Sound On/Off",
    "          P = Set Time Delay",
    "          H = This Screen",
    "          Q = Quit",
    "",
    "To play a card, move the cursor",
    "onto the desired card and hit",
    "[ENTER].",
    "",
    "To change suits after playing an",
    "eight, use the left and right arrow",
    "keys to page through the various",
    "suits and hit [ENTER] when the",
    "desired suit is showing.",
};

// Rules page 1..4 as it stands while its prompt waits for a key.
inline ScreenText rulesPage(int page) {
    std::vector<TextBlock> blocks;
    switch (page) {
        case 1:
            blocks = {{3, kRulesPageOne}};
            break;
        case 2:
            blocks = {{3, kRulesPageTwo}};
            break;
        case 3:
            blocks = {{3, kRulesPageThree}};
            break;
        default:
            blocks = {{3, {"The control keys used in this game", "are:"}}, {6, kKeyList}};
            break;
    }
    return framedScreen(" SKELVANDRIUM RULES ", 11, blocks, " Hit any key to continue ", 9);
}

inline ScreenText helpScreen() {
    return framedScreen(" HELP SCREEN ", 14, {{3, kKeyList}}, " Hit any key to return to game ", 6);
}

inline ScreenText screenOf(const nlohmann::json& record) {
    return record.at("screen").get<ScreenText>();
}

// Compares two screens row by row so that a failure names the row.
inline void expectScreen(const ScreenText& actual, const ScreenText& expected,
                         const std::string& label) {
    ASSERT_EQ(actual.size(), 25u) << label;
    ASSERT_EQ(expected.size(), 25u) << label;
    for (std::size_t row = 0; row < 25; ++row) {
        EXPECT_EQ(actual[row], expected[row]) << label << ", row " << row + 1;
    }
}

// A run that must have ended cleanly, with a trace whose last record is the
// end of the script.
inline ::testing::AssertionResult ranToScriptEnd(const skel::testing::GameRun& run) {
    if (run.exitCode != 0) {
        return ::testing::AssertionFailure() << "exit code " << run.exitCode << ", " << run.err;
    }
    if (run.trace.empty() || !run.trace.back().at("key").is_null()) {
        return ::testing::AssertionFailure() << "the trace does not end with the script's end";
    }
    if (run.screen.size() != 25) {
        return ::testing::AssertionFailure() << "screen text has " << run.screen.size() << " lines";
    }
    return ::testing::AssertionSuccess();
}

inline const nlohmann::json& finalState(const skel::testing::GameRun& run) {
    return run.trace.back().at("state");
}

// Every tone played after the given record, as [frequency, ticks] pairs.
inline std::vector<std::pair<int, int>> tonesAfter(const skel::testing::GameRun& run,
                                                   std::size_t record) {
    std::vector<std::pair<int, int>> tones;
    for (std::size_t i = record + 1; i < run.trace.size(); ++i) {
        for (const auto& tone : run.trace[i].at("tones")) {
            tones.emplace_back(tone.at(0).get<int>(), tone.at(1).get<int>());
        }
    }
    return tones;
}

// The hand position of the cursor, as the player's turn computes it.
inline int cursorPosition(const nlohmann::json& state) {
    return handPositionUnderCursor(state.at("cursorX").get<int>(), state.at("cursorY").get<int>());
}

// Whether the card at hand position pos (1-based) may be laid on the table the
// state shows: an eight, the top card's value or the suit to match.
inline bool mayLay(const nlohmann::json& state, int pos) {
    auto card = state.at("playerHand").at(static_cast<std::size_t>(pos - 1)).get<int>();
    auto top = state.at("topCard").get<int>();
    auto value = [&](int id) {
        return state.at("cardValue").at(static_cast<std::size_t>(id - 1)).get<int>();
    };
    auto suit = [&](int id) {
        return state.at("cardSuit").at(static_cast<std::size_t>(id - 1)).get<int>();
    };
    return value(card) == 8 || value(card) == value(top) ||
           suit(card) == state.at("suitToMatch").get<int>();
}

}  // namespace skel::shelltest
