#pragma once

#include <optional>
#include <string>
#include <vector>

#include "comforts/game_history.h"

namespace skel {

// What the history comes to. A game quit counts as played but neither won,
// lost nor drawn; the figures of the totals and rounds are those of the games
// finished, since a quit game's totals stop short of its last round.
struct GameStats {
    int games = 0;
    int wins = 0;
    int losses = 0;
    int draws = 0;
    int quits = 0;
    std::optional<double> winRate;  // wins out of the games finished
    std::optional<int> bestTotal;   // your lowest total (the lower wins)
    std::optional<int> worstTotal;  // your highest
    int longestWinningStreak = 0;   // games won one after another
    std::optional<double> yourPointsPerRound;
    std::optional<double> computerPointsPerRound;
    std::optional<double> roundsPerGame;
};

// The figures of the games, oldest first.
GameStats statsOf(const std::vector<HistoryEntry>& games);

// A table for a reader, then the latest games kept with the numbers
// --replay takes (at most `listed` of them).
std::string statsTable(const GameStats& stats, const std::vector<HistoryEntry>& games,
                       std::size_t listed = 10);
// The figures in lines short enough for the window's panel (36 letters),
// then the latest games (at most `listed`), the newest first.
std::vector<std::string> statsPanelRows(const GameStats& stats,
                                        const std::vector<HistoryEntry>& games,
                                        std::size_t listed = 5);
// The figures as one JSON object (absent figures as null), then a newline.
std::string statsJson(const GameStats& stats);

}  // namespace skel
