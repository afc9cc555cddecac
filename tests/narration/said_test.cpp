// The spoken description as the harness records it: the said lines of key
// scripts compared with the words expected, card names worked out here from
// the trace's own state, and a whole game checked line by line against the
// states before and after each key.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/screens/screen_texts.h"
#include "tests/support/game_process.h"

namespace skel {
namespace {

using nlohmann::json;
using testing::GameRun;
using testing::playHeadless;
using Lines = std::vector<std::string>;

// The card art draws suit 1 as spades, 2 hearts, 3 diamonds, 4 clubs.
std::string suitOf(int suit) {
    // Suits count from 1, so the index is one less: 3 gives "diamonds". A suit of 0 turns into a
    // huge index in the cast, and at() throws for that as it does for 5, so a bad state stops the
    // test instead of yielding a wrong word.
    static const std::array<std::string, 4> kSuits = {"spades", "hearts", "diamonds", "clubs"};
    return kSuits.at(static_cast<std::size_t>(suit - 1));
}

// A card is a number counted from 1 that indexes two parallel arrays, cardValue and cardSuit,
// which count from 0; hence the minus one in both places. The result reads like "9 of spades".
std::string nameOf(const json& state, int card) {
    return std::to_string(state["cardValue"][card - 1].get<int>()) + " of " +
           suitOf(state["cardSuit"][card - 1].get<int>());
}

std::string handOf(const json& state) {
    std::string names;
    for (const json& card : state["playerHand"]) {
        if (!names.empty()) names += ", ";
        names += nameOf(state, card.get<int>());
    }
    return names;
}

int cursorOf(const json& state) {
    return handPositionUnderCursor(state["cursorX"].get<int>(), state["cursorY"].get<int>());
}

// Goes from position to card number to name. The position counts from 1, so the cursor must stand
// on a card of the player's hand in the state passed.
std::string underCursor(const json& state) {
    int position = cursorOf(state);
    return nameOf(state, state["playerHand"][position - 1].get<int>());
}

std::string cardLine(const json& state) {
    return underCursor(state) + ", card " + std::to_string(cursorOf(state)) + " of " +
           std::to_string(state["playerCount"].get<int>());
}

// Record 0 is the menu before any key and record n holds what was said after the nth key, so a
// script of n keys leaves n + 1 records. at() throws if the trace is shorter than a test assumes.
Lines saidAt(const GameRun& run, std::size_t record) {
    return run.trace.at(record)["said"].get<Lines>();
}
const json& stateAt(const GameRun& run, std::size_t record) {
    return run.trace.at(record)["state"];
}

Lines concat(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const Lines kMenu = {"SKELVANDRIUM",     "By Quorridanthevelyn",     "1..Read the Rules",
                     "2..Play the Game", "3..Exit to Vendraquillon", "Your Choice?"};

// The table as a new round or the return from the help screen tells it, in
// one line: what to match first (the suit only when it is not the top
// card's own), then the hand.
Lines tableLines(const json& state) {
    const int top = state["topCard"].get<int>();
    const int suit = state["suitToMatch"].get<int>();
    std::string match = "Top card " + nameOf(state, top) + ".";
    if (state["cardSuit"][top - 1].get<int>() != suit)
        match += " Suit to match: " + suitOf(suit) + ".";
    return {match + " Your hand: " + handOf(state) + ". The computer holds " +
            std::to_string(state["computerCount"].get<int>()) + " cards. Your play. Cursor on " +
            cardLine(state) + "."};
}

// A deal whose hand holds an eight at position 7 and refuses its second card.
const char* kTime = "12:00:00";

// The words of printed lines as a voice says them: "1 - 11" as "1 to 11",
// "[ENTER]" as "Enter", a key list's "=" dropped and "/" said as "or"; the
// marks around words are left out.
std::vector<std::string> wordsOf(const Lines& lines) {
    // Both sides of a comparison go through this function, so line breaks and marks stop mattering
    // while the words and their order still count. The words of all lines run into one list: a
    // sentence printed over three lines equals the same sentence said as one.
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::string word;
        // Stores the word gathered so far and starts a new one. The replacements look at a whole
        // word, so a hyphen inside a word stays. An empty word, as two spaces in a row or a blank
        // line leave, adds nothing.
        auto endWord = [&] {
            if (word == "-") word = "to";
            if (word == "ENTER") word = "Enter";
            if (!word.empty() && word != "=") words.push_back(word);
            word.clear();
        };
        for (char c : line) {
            if (c == ' ') {
                endWord();
            } else if (c == '/') {
                endWord();
                words.push_back("or");
            } else if (c != '.' && c != ',' && c != ':' && c != '[' && c != ']') {
                word += c;
            }
        }
        // No space follows the last word of a line. Without this call that word would be lost,
        // since word starts afresh with the next line.
        endWord();
    }
    return words;
}

// Each page of the rules is said whole, word for word in the order printed,
// between its title and its prompt; the pages of prose are said a whole
// sentence a line, never cut where a screen line ends.
TEST(Said, MenuAndEveryRulesPage) {
    // The key 1 opens the first page and each x turns one on, the last of them back to the menu.
    // Five keys and the starting menu make 6 records, so the page at index 0 is in record 1.
    GameRun run = playHeadless("1 x x x x", kTime);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.trace.size(), 6u);
    EXPECT_EQ(saidAt(run, 0), kMenu);
    const std::vector<Lines> pages = {
        shelltest::kRulesPageOne, shelltest::kRulesPageTwo, shelltest::kRulesPageThree,
        concat({"The control keys used in this game", "are:", ""}, shelltest::kKeyList)};
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        Lines said = saidAt(run, page + 1);
        ASSERT_GE(said.size(), 3u);
        EXPECT_EQ(said.front(), "SKELVANDRIUM RULES");
        EXPECT_EQ(said.back(), "Hit any key to continue");
        Lines body(said.begin() + 1, said.end() - 1);
        EXPECT_EQ(wordsOf(body), wordsOf(pages[page]));
        // The fourth page lists keys, and its short entries do not end in a full stop, so the
        // sentence check covers the three pages of prose only.
        if (page == 3) continue;
        for (const std::string& line : body) EXPECT_EQ(line.back(), '.') << line;
    }
    EXPECT_EQ(saidAt(run, 5), kMenu) << "the menu again after the last page";
}

TEST(Said, TheDealAndTheHelpScreen) {
    GameRun run = playHeadless("2 h x", kTime);
    ASSERT_EQ(run.trace.size(), 4u);
    EXPECT_EQ(saidAt(run, 1), concat({"Mixing the deck."}, tableLines(stateAt(run, 1))));
    Lines help = saidAt(run, 2);
    ASSERT_GE(help.size(), 3u);
    EXPECT_EQ(help.front(), "HELP SCREEN");
    EXPECT_EQ(help.back(), "Hit any key to return to game");
    EXPECT_EQ(wordsOf(Lines(help.begin() + 1, help.end() - 1)), wordsOf(shelltest::kKeyList));
    EXPECT_EQ(saidAt(run, 3), tableLines(stateAt(run, 3)));
}

// Twenty-nine draws empty the pile into a hand of 36 in two rows; the cursor
// crosses between the rows both ways; the next D passes.
TEST(Said, DrawsCursorAcrossTwoRowsAndAPassOnTheEmptyPile) {
    std::string keys = "2";
    for (int i = 0; i < 29; ++i) keys += " d";
    keys += " Left Right";
    for (int i = 0; i < 18; ++i) keys += " Right";
    keys += " Left d";
    GameRun run = playHeadless(keys, kTime);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.trace.size(), 53u);
    for (std::size_t draw = 1; draw <= 29; ++draw) {
        const json& before = stateAt(run, draw);
        int drawn = before["deckOrder"][before["deckTop"].get<int>() - 1].get<int>();
        EXPECT_EQ(saidAt(run, draw + 1), Lines{"You draw " + nameOf(before, drawn) + ". You hold " +
                                               std::to_string(7 + draw) + " cards."})
            << "draw " << draw;
    }
    std::vector<int> positions = {36, 1};
    for (int p = 2; p <= 19; ++p) positions.push_back(p);
    positions.push_back(18);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        std::size_t record = 31 + i;
        const json& state = stateAt(run, record);
        ASSERT_EQ(cursorOf(state), positions[i]) << "record " << record;
        EXPECT_EQ(saidAt(run, record), Lines{cardLine(state)}) << "record " << record;
    }
    Lines pass = saidAt(run, 52);
    ASSERT_GE(pass.size(), 3u);
    EXPECT_EQ(pass[0], "The pile is exhausted.");
    EXPECT_EQ(pass[1], "You pass...");
    // The computer's turn is one line, with no word of its own before it,
    // and the next turn's prompt after it, with the card under the cursor.
    ASSERT_EQ(pass.size(), 4u);
    EXPECT_EQ(pass[2].rfind("The computer lays ", 0), 0u) << pass[2];
    EXPECT_EQ(pass[3], "Your play: " + underCursor(stateAt(run, 52)) + ", card 1 of 36.");
}

TEST(Said, ALayAndTheComputersAnswer) {
    GameRun run = playHeadless("2 Right Right Right Right Right Enter", kTime);
    ASSERT_EQ(run.trace.size(), 8u);
    const json& before = stateAt(run, 6);
    const json& after = stateAt(run, 7);
    Lines said = saidAt(run, 7);
    // The computer's whole turn is one line, and the prompt its own line
    // after it; the cards left are the prompt's to say.
    EXPECT_EQ(said,
              (Lines{"You lay " + underCursor(before) + ".",
                     "The computer lays " + nameOf(after, after["topCard"].get<int>()) +
                         "; it holds " + std::to_string(after["computerCount"].get<int>()) + ".",
                     "Your play: " + underCursor(after) + ", card 1 of 6."}));
}

// The refused card's tones are captioned only while the sound is on, and
// never said: the reason is said first, the message it stands for not.
TEST(Said, ARefusedCardWithSoundOnAndOff) {
    struct Case {
        const char* name;
        const char* keys;
        std::size_t record;
        Lines said;
        bool silent;
    };
    for (const Case& c : {Case{"sound on",
                               "2 Right Enter",
                               3,
                               {"9 of spades matches neither 5 nor diamonds."},
                               false},
                          Case{"sound off",
                               "2 s Right Enter",
                               4,
                               {"9 of spades matches neither 5 nor diamonds."},
                               true}}) {
        GameRun run = playHeadless(c.keys, kTime);
        ASSERT_EQ(run.trace.size(), c.record + 1) << c.name;
        EXPECT_EQ(saidAt(run, c.record), c.said) << c.name;
        EXPECT_EQ(run.trace[c.record]["tones"].empty(), c.silent) << c.name;
    }
}

TEST(Said, AnEightAndItsSuitChoice) {
    GameRun run = playHeadless("2 Left Enter Right Right Left Enter", kTime);
    ASSERT_EQ(run.trace.size(), 8u);
    const json& onEight = stateAt(run, 2);
    ASSERT_EQ(saidAt(run, 2), Lines{cardLine(onEight)});
    ASSERT_EQ(underCursor(onEight).substr(0, 5), "8 of ") << "the deal changed";
    int ownSuit = onEight["cardSuit"][onEight["playerHand"][6].get<int>() - 1].get<int>();
    EXPECT_EQ(saidAt(run, 3),
              (Lines{"You lay " + underCursor(onEight) + ".",
                     "Choose a suit with left and right, then Enter. Suit to match: " +
                         suitOf(ownSuit) + "."}));
    for (std::size_t record = 4; record <= 6; ++record) {
        EXPECT_EQ(saidAt(run, record),
                  Lines{"Suit to match: " + suitOf(stateAt(run, record)["suitToMatch"].get<int>())})
            << "record " << record;
    }
    EXPECT_EQ(stateAt(run, 6)["suitToMatch"].get<int>(), ownSuit % 4 + 1);
    Lines chosen = saidAt(run, 7);
    ASSERT_GE(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], "You choose " + suitOf(ownSuit % 4 + 1) + ".");
    EXPECT_EQ(chosen[1].rfind("The computer ", 0), 0u) << chosen[1];
    EXPECT_NE(chosen[1], "The computer's turn.");
}

TEST(Said, SoundDelayAndQuitQuestionsAndAnswers) {
    GameRun run = playHeadless("2 s s p 3 p x q n q y", kTime);
    ASSERT_EQ(run.trace.size(), 12u);
    // One entry for each key after the opening 2. The x at the second pause question is no digit
    // and leaves the length at 3. The n returns to the game, while y is answered and followed by
    // the menu in the same record.
    const std::vector<Lines> expected = {{"Sound Off"},
                                         {"Sound On"},
                                         {"Pause length, 1 to 9: now 4."},
                                         {"Pause length 3."},
                                         {"Pause length, 1 to 9: now 3."},
                                         {"Pause length 3."},
                                         {"Do you really want to quit? Y or N."},
                                         {"Quit: no."},
                                         {"Do you really want to quit? Y or N."},
                                         concat({"Quit: yes."}, kMenu)};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Entry 0 belongs to record 2, past the menu and the deal. The key shown on failure is
        // read one record earlier, because a record holds the key that ended its own wait.
        EXPECT_EQ(saidAt(run, i + 2), expected[i]) << "after key " << run.trace[i + 1]["key"];
    }
}

// A whole game at this time, played by laying the first card that may be
// laid (reached with Right) or drawing: three rounds, the computer laying,
// drawing and naming suits, both sides going out, a pass on the empty pile,
// the tallies and the computer's win.
const char* kWholeGame =
    "2 Right Right Right Right Right Enter Right Right Right Right Right Enter Enter Right Enter "
    "d d d Right Right Right Right Right Right Enter d d Right Right Right Right Right Right Right "
    "Enter d d d d d Right Right Right Right Right Right Right Right Right Right Right Enter Right "
    "Enter x x x Enter Enter Enter Enter Enter Right Right Right Enter Enter Enter d d d d Right "
    "Right Right Right Enter x x x Enter Right Right Enter Enter Enter Right Enter d d Right Right "
    "Right Right Enter Enter Right Right Right Enter d d Right Right Right Right Enter Enter Enter "
    "Enter Enter d d Right Right Enter d d d d d d d d Right Right Right Right Enter Right Right "
    "Enter Enter d Right Enter Right Right Right Enter Right Right Right Enter d Right Right Enter "
    "d d x x x Right Right Enter Enter Right Right Right Enter Right Right Enter Right Right Enter "
    "Enter d Right Enter d Right Enter Enter Enter x x x Enter Enter Right Right Enter d Right "
    "Right Right Right Enter Enter Enter d Right Right Enter x x x";

// An eight counts 25 and other cards their value, so a hand of 3, 8 and 11 makes 39. An empty hand
// gives 0.
int pointsOf(const json& state) {
    int points = 0;
    for (const json& card : state["playerHand"]) {
        int value = state["cardValue"][card.get<int>() - 1].get<int>();
        points += value == 8 ? 25 : value;
    }
    return points;
}

bool inHand(const json& state, const char* hand, const std::string& name) {
    for (const json& card : state[hand]) {
        if (nameOf(state, card.get<int>()) == name) return true;
    }
    return false;
}

// A line said as several (the table, a move and the prompt after it), split
// before each part's first words.
Lines partsOf(const std::string& line) {
    static const std::array<std::string_view, 6> kStarts = {
        "Top card ", "Suit to match: ", "Your hand", "The computer ", "Your play", "Cursor on "};
    Lines parts;
    std::size_t start = 0;
    for (std::size_t at = line.find(". "); at != std::string::npos; at = line.find(". ", at + 1)) {
        std::string_view rest = std::string_view(line).substr(at + 2);
        for (std::string_view first : kStarts) {
            if (rest.substr(0, first.size()) == first) {
                parts.push_back(line.substr(start, at + 1 - start));
                start = at + 2;
                break;
            }
        }
    }
    parts.push_back(line.substr(start));
    return parts;
}

// Every line is checked against the state at the wait it belongs to (after)
// or at the wait whose key caused it (before).
void checkLine(const std::string& line, const json& before, const json& after) {
    std::smatch m;
    static const std::regex kCard(R"((\d+ of \w+), card (\d+) of (\d+))");
    static const std::regex kYourPlay(R"(Your play: (\d+ of \w+, card \d+ of \d+)\.)");
    static const std::regex kYouLay(R"(You lay (\d+ of \w+)\.( (\d+) cards? left\.)?)");
    static const std::regex kYouDraw(R"(You draw (\d+ of \w+)\. You hold (\d+) cards?\.)");
    static const std::regex kComputerLays(
        R"(The computer (draws (\d+) and )?lays (\d+ of \w+)( and names (\w+))?(; it holds (\d+))?\.)");
    static const std::regex kHolds(R"(The computer holds (\d+) cards?\.)");
    static const std::regex kTop(R"(Top card (.+)\.)");
    static const std::regex kHandPoints(R"((Your|The computer's) hand: (\d+) points?)");
    static const std::regex kComputerPasses(R"(The computer draws (\d+); the pile is exhausted\.)");
    static const std::regex kTotal(R"((Your|Computer) total: (\d+))");
    for (unsigned char c : line) ASSERT_GE(c, 0x20) << "control character in: " << line;
    if (std::regex_match(line, m, kCard)) {
        EXPECT_EQ(line, cardLine(after));
    } else if (std::regex_match(line, m, kYourPlay)) {
        EXPECT_EQ(m[1], cardLine(after));
    } else if (std::regex_match(line, m, kYouLay)) {
        EXPECT_EQ(m[1], underCursor(before)) << line;
        if (m[3].matched) {
            EXPECT_EQ(std::stoi(m[3]), before["playerCount"].get<int>() - 1) << line;
        }
    } else if (std::regex_match(line, m, kYouDraw)) {
        int drawn = before["deckOrder"][before["deckTop"].get<int>() - 1].get<int>();
        EXPECT_EQ(m[1], nameOf(before, drawn)) << line;
        EXPECT_EQ(std::stoi(m[2]), before["playerCount"].get<int>() + 1) << line;
    } else if (std::regex_match(line, m, kComputerLays)) {
        EXPECT_FALSE(inHand(after, "computerHand", m[3])) << line << " still in the hand";
        if (m[5].matched) {
            EXPECT_EQ(m[5], suitOf(after["suitToMatch"].get<int>())) << line;
        }
        if (m[7].matched) {
            EXPECT_EQ(std::stoi(m[7]), after["computerCount"].get<int>()) << line;
        }
        int drawn = m[2].matched ? std::stoi(m[2]) : 0;
        EXPECT_EQ(drawn,
                  before["deckTop"].get<int>() - after["deckTop"].get<int>() -
                      (before["playerCount"].get<int>() < after["playerCount"].get<int>()
                           ? after["playerCount"].get<int>() - before["playerCount"].get<int>()
                           : 0))
            << line;
    } else if (std::regex_match(line, m, kComputerPasses)) {
        EXPECT_EQ(after["deckTop"].get<int>(), 0) << line;
    } else if (std::regex_match(line, m, kHolds)) {
        EXPECT_EQ(std::stoi(m[1]), after["computerCount"].get<int>()) << line;
    } else if (std::regex_match(line, m, kTop)) {
        EXPECT_EQ(m[1], nameOf(after, after["topCard"].get<int>())) << line;
    } else if (line.rfind("Your hand: ", 0) == 0 && !std::regex_match(line, m, kHandPoints)) {
        EXPECT_EQ(line, "Your hand: " + handOf(after) + ".");
    } else if (line.rfind("Cards: ", 0) == 0) {
        EXPECT_EQ(line, "Cards: " + handOf(after) + ".");
    } else if (std::regex_match(line, m, kHandPoints)) {
        EXPECT_EQ(std::stoi(m[2]), pointsOf(after)) << line;
    } else if (std::regex_match(line, m, kTotal)) {
        EXPECT_EQ(std::stoi(m[2]),
                  after[m[1] == "Your" ? "playerTotal" : "computerTotal"].get<int>())
            << line;
    }
}

TEST(Said, AWholeGameAgreesWithTheStateLineByLine) {
    GameRun run = playHeadless(kWholeGame, kTime);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(saidAt(run, run.trace.size() - 1), kMenu) << "the game did not end";
    std::vector<std::string> heard;
    for (std::size_t i = 1; i < run.trace.size(); ++i) {
        for (const std::string& said : saidAt(run, i)) {
            for (const std::string& line : partsOf(said)) {
                SCOPED_TRACE("record " + std::to_string(i) + ": " + line);
                checkLine(line, stateAt(run, i - 1), stateAt(run, i));
                heard.push_back(line);
            }
        }
    }
    // Each side's going out has its own tune, named right after the message.
    for (std::size_t i = 0; i + 1 < heard.size(); ++i) {
        if (heard[i] == "You are out of cards!") {
            EXPECT_EQ(heard[i + 1], "Sound: you go out");
        }
        if (heard[i] == "The computer is out of cards!") {
            EXPECT_EQ(heard[i + 1], "Sound: the computer goes out");
        }
    }
    auto saidSomewhere = [&](const std::string& start) {
        for (const std::string& line : heard) {
            if (line.rfind(start, 0) == 0) return true;
        }
        return false;
    };
    for (const char* event :
         {"The computer lays ", "The computer draws ", "The pile is exhausted.", "You pass...",
          "The computer is out of cards!", "You are out of cards!", "Sound: you go out",
          "Sound: the computer goes out", "Your hand: ", "The computer's hand: ", "Your total: ",
          "Computer total: ", "Hit any key for another round", "The Computer Wins!",
          "Sound: the computer wins", "[HIT ANY KEY TO CONTINUE]"}) {
        EXPECT_TRUE(saidSomewhere(event)) << "never said: " << event;
    }
}

}  // namespace
}  // namespace skel
