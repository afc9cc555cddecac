/*
 * Adds up the kept games into one set of figures and writes them as a table, as short panel lines
 * or as JSON. statsOf walks the games once and the three writers only format its result. The two
 * that list games number them by their place in the vector, so they need the same oldest-first
 * list the figures came from. A figure with nothing to rest on stays empty until it is written: a
 * dash in text, null in JSON.
 */
#include "comforts/game_stats.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace skel {
namespace {

using nlohmann::json;

// A rate is a fraction, so 2 wins in 3 games, 0.667, comes out as "67%"; no rate gives a dash,
// which keeps it apart from a true "0%".
std::string percent(std::optional<double> rate) {
    if (!rate) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", *rate * 100);
    return text;
}

std::string oneDecimal(std::optional<double> value) {
    if (!value) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *value);
    return text;
}

std::string number(std::optional<int> value) {
    return value ? std::to_string(*value) : "-";
}

// Pads the indented name to 29 characters so that the values line up; a name of 27 letters or more
// still gets one blank before its value.
std::string row(const std::string& name, const std::string& value) {
    std::string line = "  " + name;
    line.append(line.size() < 29 ? 29 - line.size() : 1, ' ');
    return line + value + "\n";
}

std::string_view resultWord(Outcome outcome) {
    switch (outcome) {
        case Outcome::Win:
            return "won";
        case Outcome::Loss:
            return "lost";
        case Outcome::Draw:
            return "drawn";
        case Outcome::Quit:
            return "quit";
    }
    return "quit";
}

template <typename T>
json orNull(const std::optional<T>& value) {
    return value ? json(*value) : json(nullptr);
}

}  // namespace

GameStats statsOf(const std::vector<HistoryEntry>& games) {
    GameStats stats;
    int streak = 0;
    long yourPoints = 0;
    long computerPoints = 0;
    long rounds = 0;
    for (const HistoryEntry& game : games) {
        ++stats.games;
        // A quit breaks the streak just as a loss or a draw does: win, win, quit, win gives a
        // longest of 2.
        streak = game.outcome == Outcome::Win ? streak + 1 : 0;
        stats.longestWinningStreak = std::max(stats.longestWinningStreak, streak);
        switch (game.outcome) {
            case Outcome::Win:
                ++stats.wins;
                break;
            case Outcome::Loss:
                ++stats.losses;
                break;
            case Outcome::Draw:
                ++stats.draws;
                break;
            case Outcome::Quit:
                ++stats.quits;
                // Goes on to the next game, past the sums below, so a quit game adds no totals or
                // rounds.
                continue;
        }
        // value_or falls back on this game's own total, so the first finished game sets both best
        // and worst instead of being compared with zero.
        stats.bestTotal = std::min(stats.bestTotal.value_or(game.playerTotal), game.playerTotal);
        stats.worstTotal = std::max(stats.worstTotal.value_or(game.playerTotal), game.playerTotal);
        yourPoints += game.playerTotal;
        computerPoints += game.computerTotal;
        rounds += game.rounds;
    }
    // Quits stay out of the divisor: 3 wins, 1 loss and 2 quits make a win rate of 0.75.
    int finished = stats.wins + stats.losses + stats.draws;
    if (finished > 0) {
        stats.winRate = static_cast<double>(stats.wins) / finished;
        stats.roundsPerGame = static_cast<double>(rounds) / finished;
    }
    // Rounds have a check of their own, since finished games whose entries hold 0 rounds would
    // otherwise divide by zero.
    if (rounds > 0) {
        stats.yourPointsPerRound = static_cast<double>(yourPoints) / static_cast<double>(rounds);
        stats.computerPointsPerRound =
            static_cast<double>(computerPoints) / static_cast<double>(rounds);
    }
    return stats;
}

std::string statsTable(const GameStats& stats, const std::vector<HistoryEntry>& games,
                       std::size_t listed) {
    std::string text = "Your games\n";
    text += row("Games played", std::to_string(stats.games));
    text += row("Won", std::to_string(stats.wins));
    text += row("Lost", std::to_string(stats.losses));
    text += row("Drawn", std::to_string(stats.draws));
    text += row("Quit", std::to_string(stats.quits));
    text += row("Win rate", percent(stats.winRate));
    text += row("Best total", number(stats.bestTotal));
    text += row("Worst total", number(stats.worstTotal));
    text += row("Longest winning streak", std::to_string(stats.longestWinningStreak));
    text += row("Rounds a game", oneDecimal(stats.roundsPerGame));
    text += row("Your points a round", oneDecimal(stats.yourPointsPerRound));
    text += row("Computer's points a round", oneDecimal(stats.computerPointsPerRound));
    if (games.empty()) return text + "\nNo game kept yet: finish or quit one.\n";
    text += "\n     #  Ended (UTC)        Rounds   You  Computer  Result\n";
    // Compared before subtracting, because the sizes are unsigned and would wrap: 12 games with 10
    // listed start at index 2 and print as 3 to 12.
    std::size_t first = games.size() > listed ? games.size() - listed : 0;
    for (std::size_t i = first; i < games.size(); ++i) {
        const HistoryEntry& game = games[i];
        std::string ended = game.endedAt.substr(0, 16);
        std::replace(ended.begin(), ended.end(), 'T', ' ');
        char line[160];
        std::snprintf(line, sizeof line, "  %4zu  %-16s  %7d  %4d  %8d  %s\n", i + 1, ended.c_str(),
                      game.rounds, game.playerTotal, game.computerTotal,
                      std::string(resultWord(game.outcome)).c_str());
        text += line;
    }
    return text;
}

std::vector<std::string> statsPanelRows(const GameStats& stats,
                                        const std::vector<HistoryEntry>& games,
                                        std::size_t listed) {
    std::vector<std::string> rows = {
        "Games " + std::to_string(stats.games) + ": won " + std::to_string(stats.wins) + ", lost " +
            std::to_string(stats.losses),
        "Drawn " + std::to_string(stats.draws) + ", quit " + std::to_string(stats.quits),
        "Win rate " + percent(stats.winRate),
        "Best total " + number(stats.bestTotal) + ", worst " + number(stats.worstTotal),
        "Longest winning streak " + std::to_string(stats.longestWinningStreak),
        "Rounds a game " + oneDecimal(stats.roundsPerGame),
        "Points a round: you " + oneDecimal(stats.yourPointsPerRound),
        "  the computer " + oneDecimal(stats.computerPointsPerRound),
    };
    // Walks back from the newest game but keeps its number in the full list: 7 games with 5 listed
    // give 7, 6, 5, 4, 3. The second test ends the loop before the index could wrap below zero.
    for (std::size_t shown = 0; shown < listed && shown < games.size(); ++shown) {
        std::size_t i = games.size() - 1 - shown;
        const HistoryEntry& game = games[i];
        rows.push_back(std::to_string(i + 1) + ". " + game.endedAt.substr(0, 10) + " " +
                       std::string(resultWord(game.outcome)) + " " +
                       std::to_string(game.playerTotal) + "-" + std::to_string(game.computerTotal));
    }
    return rows;
}

// The json type keeps an object's keys sorted, so they are written alphabetically whatever their
// order in this list.
std::string statsJson(const GameStats& stats) {
    json text = {
        {"games", stats.games},
        {"wins", stats.wins},
        {"losses", stats.losses},
        {"draws", stats.draws},
        {"quits", stats.quits},
        {"winRate", orNull(stats.winRate)},
        {"bestTotal", orNull(stats.bestTotal)},
        {"worstTotal", orNull(stats.worstTotal)},
        {"longestWinningStreak", stats.longestWinningStreak},
        {"roundsPerGame", orNull(stats.roundsPerGame)},
        {"yourPointsPerRound", orNull(stats.yourPointsPerRound)},
        {"computerPointsPerRound", orNull(stats.computerPointsPerRound)},
    };
    return text.dump() + "\n";
}

}  // namespace skel
