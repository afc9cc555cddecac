/*
 * Plays the card game a second time as a model and compares it with the engine at each wait for a
 * key. A Snapshot, taken from the live machine or from a recorded trace, holds the prompt, mode,
 * tones, state and screen. GameChecker starts with expectNewGame() or startAtMenu(); then step()
 * moves its picture on by one key and tests the next snapshot against it. What the model cannot
 * foresee, a deal or the suit the computer names, is tested against the rules and then adopted.
 * Only the first failure is reported, since the picture no longer fits the game afterwards.
 */
#include "tests/engine/game_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "pc/font.h"
#include "tests/engine/engine_fixture.h"

namespace skel::testing {
namespace {

const ToneList kRefusalTones = {{750, 5}, {500, 10}};
// Each pair is a frequency in hertz and a length in ticks, the order in which snapshotOfGame()
// copies a ToneRecord, so expected and heard lists compare directly.
const ToneList kPlayerOutTune = {{500, 5}, {750, 10}, {500, 5}, {750, 10}};
const ToneList kComputerOutTune = {{750, 5}, {500, 10}, {750, 5}, {500, 10}};
const ToneList kYouWinTune = {{500, 5}, {750, 10}};
const ToneList kComputerWinsTune = {{750, 5}, {500, 10}};
const ToneList kDrawTune = {{750, 5}, {500, 5}, {750, 10}};

bool isKey(const std::string& key, const char* lower, const char* upper) {
    return key == lower || key == upper;
}

// Counts a card left in a hand when the round ends. An eight costs 25 and other cards their value,
// so a hand of 3, 8 and 11 makes 3 + 25 + 11 = 39.
int points(int value) {
    return value == 8 ? 25 : value;
}

template <typename T>
std::string show(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename T>
std::string show(const std::vector<T>& values) {
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
    out << "]";
    return out.str();
}

// Being no template, this overload is chosen for a ToneList over the templates above. A refusal
// prints as [ 750/5 500/10 ].
std::string show(const ToneList& tones) {
    std::ostringstream out;
    out << "[";
    for (const auto& [frequency, ticks] : tones) out << " " << frequency << "/" << ticks;
    out << " ]";
    return out.str();
}

// Skips slot 0, because CardIds and deck positions count from 1 and the first slot carries no
// card.
template <std::size_t N>
std::string show(const std::array<int, N>& values) {
    return show(std::vector<int>(values.begin() + 1, values.end()));
}

// The face values of freshly built card tables, indexed by CardId, with slot 0 left at zero.
// CardId 19 gives 18 % 11 + 1 = 8, and builtSuits() gives it 18 / 11 + 1 = suit 2; cardId() in the
// fixture is the inverse, (2 - 1) * 11 + 8 = 19.
std::array<int, 45> builtValues() {
    std::array<int, 45> values{};
    for (int id = 1; id <= 44; ++id) values[static_cast<std::size_t>(id)] = (id - 1) % 11 + 1;
    return values;
}

std::array<int, 45> builtSuits() {
    std::array<int, 45> suits{};
    for (int id = 1; id <= 44; ++id) suits[static_cast<std::size_t>(id)] = (id - 1) / 11 + 1;
    return suits;
}

// Copies slots 1 to count of a hand table into a vector that starts at 0. Whatever lies beyond the
// count is dropped and so never compared; a negative count gives an empty hand instead of a
// reversed range.
std::vector<int> handFromGame(const CardTable& hand, int count) {
    return std::vector<int>(hand.begin() + 1, hand.begin() + 1 + std::max(count, 0));
}

}  // namespace

// Brings the game's globals into the form that stateFromTrace() reads from a record: suits and
// wentOut as numbers, keys as names instead of key texts, hands as vectors. Live runs and traces
// can then go through the same comparisons.
State stateFromGame() {
    State s;
    std::copy(gs.cardValue.begin(), gs.cardValue.end(), s.cardValue.begin());
    std::transform(gs.cardSuit.begin(), gs.cardSuit.end(), s.cardSuit.begin(), suitNumber);
    std::copy(gs.deckOrder.begin(), gs.deckOrder.end(), s.deckOrder.begin());
    s.deckTop = gs.deckTop;
    s.playerHand = handFromGame(gs.playerHand, gs.playerCount);
    s.computerHand = handFromGame(gs.computerHand, gs.computerCount);
    s.topCard = gs.topCard;
    s.suitToMatch = suitNumber(gs.suitToMatch);
    s.playerTotal = gs.playerTotal;
    s.computerTotal = gs.computerTotal;
    s.wentOut = static_cast<int>(gs.wentOut);
    s.passCount = gs.passCount;
    s.keepTurn = gs.keepTurn;
    s.handPos = gs.handPos;
    s.shownCount = gs.shownCount;
    s.cursorX = gs.cursorX;
    s.cursorY = gs.cursorY;
    // Sound is 1 or -1 here, not a flag, so that playerKey() can toggle it by changing the sign.
    s.soundSetting = gs.soundOn ? 1 : -1;
    s.delaySetting = gs.delaySetting;
    s.lastKey = keyNameFromText(gs.lastKey);
    s.roundEndKey = keyNameFromText(gs.roundEndKey);
    return s;
}

// The record's three card arrays start at 0 and hold 44 entries, while State counts from 1, hence
// the shift by one. A missing field throws from at() instead of leaving a default value behind.
State stateFromTrace(const nlohmann::json& j) {
    State s;
    for (int i = 0; i < 44; ++i) {
        s.cardValue[static_cast<std::size_t>(i + 1)] = j.at("cardValue").at(i).get<int>();
        s.cardSuit[static_cast<std::size_t>(i + 1)] = j.at("cardSuit").at(i).get<int>();
        s.deckOrder[static_cast<std::size_t>(i + 1)] = j.at("deckOrder").at(i).get<int>();
    }
    s.deckTop = j.at("deckTop");
    s.playerHand = j.at("playerHand").get<std::vector<int>>();
    s.computerHand = j.at("computerHand").get<std::vector<int>>();
    // The record stores each count beside its hand, so a disagreement means that the record itself
    // is inconsistent. The expectation notes it and the reading goes on.
    EXPECT_EQ(static_cast<int>(s.playerHand.size()), j.at("playerCount").get<int>());
    EXPECT_EQ(static_cast<int>(s.computerHand.size()), j.at("computerCount").get<int>());
    s.topCard = j.at("topCard");
    s.suitToMatch = j.at("suitToMatch");
    s.playerTotal = j.at("playerTotal");
    s.computerTotal = j.at("computerTotal");
    s.wentOut = j.at("wentOut");
    s.passCount = j.at("passCount");
    s.keepTurn = j.at("keepTurn");
    s.handPos = j.at("handPos");
    s.shownCount = j.at("shownCount");
    s.cursorX = j.at("cursorX");
    s.cursorY = j.at("cursorY");
    s.soundSetting = j.at("soundSetting");
    s.delaySetting = j.at("delaySetting");
    s.lastKey = j.at("lastKey");
    s.roundEndKey = j.at("roundEndKey");
    return s;
}

namespace {

// Glyph patterns back to their characters, the first character drawing a
// pattern winning, as the machine reads its graphics screen.
const std::map<std::uint64_t, unsigned char>& glyphCharacters() {
    // Built once, at the first call, because the cells of a whole screen are looked up at each
    // wait.
    static const auto table = [] {
        std::map<std::uint64_t, unsigned char> map;
        for (int c = 33; c < 256; ++c) {
            std::uint64_t packed = 0;
            // The top row ends in the highest byte. liveGraphicsCell() packs its pixels in the
            // same order, and the two must stay alike or no character would be found.
            for (std::uint8_t row : fontGlyph(static_cast<unsigned char>(c)))
                packed = packed << 8 | row;
            // Glyphs without any ink are left out, since liveGraphicsCell() reports an empty cell
            // as a space before it looks here. emplace() keeps the entry already present, which
            // makes the lowest character code win.
            if (packed != 0) map.emplace(packed, static_cast<unsigned char>(c));
        }
        return map;
    }();
    return table;
}

// One cell of the live graphics screen as the harness shows it: a
// character drawn in white on black, a blank, or a shade for anything else.
std::string liveGraphicsCell(int row, int column) {
    const auto& pixels = machine().screen().pixels();
    std::uint64_t packed = 0;
    bool onlyInk = true;
    for (int y = 0; y < 8; ++y) {
        std::uint8_t bits = 0;
        for (int x = 0; x < 8; ++x) {
            // Rows and columns count from 1, cells are 8 by 8 and a screen line is 320 pixels. Row
            // 2, column 3 therefore starts at pixel 8 * 320 + 16 = 2576.
            int colour =
                pixels[static_cast<std::size_t>(((row - 1) * 8 + y) * 320 + (column - 1) * 8 + x)];
            // Only colours 0 and 3 can form a character. One pixel of another colour turns the
            // whole cell into the shade, even if its colour 3 pixels draw a known glyph.
            if (colour != 0 && colour != 3) onlyInk = false;
            bits = static_cast<std::uint8_t>(bits << 1 | (colour == 3 ? 1 : 0));
        }
        packed = packed << 8 | bits;
    }
    if (onlyInk && packed == 0) return " ";
    if (onlyInk) {
        auto found = glyphCharacters().find(packed);
        if (found != glyphCharacters().end()) return std::string(characterAsUtf8(found->second));
    }
    return "\u2592";
}

}  // namespace

// Live graphics cells are read from the pixels, just the ones asked for; otherwise they are cut
// from line(). The two methods call each other, but on opposite conditions: line() comes here only
// for a live graphics screen, which does not go back to line(). Cells beyond the end of the line
// are left out, so the result may be shorter than count.
std::string Snapshot::cells(int row, int column, int count) const {
    std::string text;
    if (!live || !graphics) {
        std::vector<std::string> all = cellsOf(line(row));
        for (int c = column; c < column + count && c <= static_cast<int>(all.size()); ++c) {
            text += all[static_cast<std::size_t>(c - 1)];
        }
        return text;
    }
    for (int c = column; c < column + count && c <= 40; ++c) text += liveGraphicsCell(row, c);
    return text;
}

// Rows count from 1. A live row is read from the machine when first asked for and then kept, so a
// live snapshot has to be examined before the game runs on and changes the screen. The reference
// returned points into the snapshot and lasts no longer than it does.
const std::string& Snapshot::line(int row) const {
    if (!live) return lines.at(static_cast<std::size_t>(row - 1));
    if (liveLines_.empty()) liveLines_.resize(25);
    auto& cached = liveLines_.at(static_cast<std::size_t>(row - 1));
    if (!cached) {
        if (graphics) {
            cached = cells(row, 1, 40);
        } else {
            cached = machine().screen().asText().at(static_cast<std::size_t>(row - 1));
        }
    }
    return *cached;
}

// Copies prompt, tones and state at once but leaves the screen on the machine; setting live makes
// cells() and line() read it there when a check needs it. step() compares the tones with those of
// a single key, so one snapshot belongs to each wait.
Snapshot snapshotOfGame() {
    Snapshot snapshot;
    snapshot.prompt = machine().prompt();
    snapshot.graphics = machine().screen().mode() == ScreenMode::Graphics;
    for (const ToneRecord& tone : machine().takeToneLog()) {
        snapshot.tones.emplace_back(tone.frequencyHz, tone.durationTicks);
    }
    snapshot.state = stateFromGame();
    snapshot.live = true;
    return snapshot;
}

Snapshot snapshotOfTrace(const nlohmann::json& record) {
    Snapshot snapshot;
    // An unknown prompt name becomes None. step() never expects None after a key, so it shows up
    // there as a wrong prompt.
    snapshot.prompt = promptFromName(record.at("prompt").get<std::string>()).value_or(Prompt::None);
    snapshot.graphics = record.at("mode") == "graphics";
    for (const auto& tone : record.at("tones")) {
        snapshot.tones.emplace_back(tone.at(0).get<int>(), tone.at(1).get<int>());
    }
    snapshot.state = stateFromTrace(record.at("state"));
    snapshot.lines = record.at("screen").get<std::vector<std::string>>();
    return snapshot;
}

// Adds up the counts of several runs. A counter that is not added here would silently be missing
// from the sum.
GameStats& GameStats::operator+=(const GameStats& o) {
    games += o.games;
    rounds += o.rounds;
    keys += o.keys;
    playerLays += o.playerLays;
    playerEights += o.playerEights;
    refusals += o.refusals;
    playerDraws += o.playerDraws;
    playerPasses += o.playerPasses;
    computerLays += o.computerLays;
    computerEights += o.computerEights;
    computerDraws += o.computerDraws;
    computerPasses += o.computerPasses;
    playerOut += o.playerOut;
    computerOut += o.computerOut;
    bothPassed += o.bothPassed;
    youWin += o.youWin;
    computerWins += o.computerWins;
    drawnGames += o.drawnGames;
    quits += o.quits;
    soundToggles += o.soundToggles;
    silentTones += o.silentTones;
    return *this;
}

// runName heads the failure messages. menuAfterGame tells endGame() what follows a finished game:
// the menu's prompt, or the return of playGame.
GameChecker::GameChecker(std::string runName, bool menuAfterGame)
    : runName_(std::move(runName)), menuAfterGame_(menuAfterGame) {}

// The player's hand without the gap left by a laid eight. While a suit is being chosen,
// m_.playerHand has lost its last card instead of the eight, so the hand from before the lay is
// returned, the eight included.
const std::vector<int>& GameChecker::fullPlayerHand() const {
    return prompt_ == Prompt::Suit ? beforeEight_ : m_.playerHand;
}

// Names the wait for failure messages. Some prompts serve several screens, so over() and
// handsAlike() tell them apart; over() is asked first because the hands are still alike when the
// result is shown.
std::string GameChecker::waitName() const {
    if (gameOver_) return "game over";
    switch (prompt_) {
        case Prompt::None:
            return "new game";
        case Prompt::Quit:
            return handsAlike() ? "quit question at the prompt" : "quit question";
        case Prompt::Continue:
            if (over()) return "game result";
            return handsAlike() ? "tally: computer hand" : "tally: your hand";
        default:
            return std::string(promptName(prompt_));
    }
}

// Reports the first failure and ignores later ones, which would mostly follow from it.
// ADD_FAILURE() does not leave the calling function, so callers return themselves or test failed_
// before they go on.
void GameChecker::fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    ADD_FAILURE() << runName_ << ", wait " << waitNumber_ << " (" << lastStep_ << "): " << what;
}

void GameChecker::tone(int frequency, int ticks) {
    if (m_.soundSetting == 1) tones_.emplace_back(frequency, ticks);
}

// With the sound off no tone is expected, and silentTones rises by one for the tune, however many
// notes it has. The refusal's two tones go straight to tone() and are not counted.
void GameChecker::tune(const ToneList& tones) {
    if (m_.soundSetting != 1) ++stats_.silentTones;
    for (const auto& [frequency, ticks] : tones) tone(frequency, ticks);
}

// Takes the state as it stands before playGame is called. With the prompt at None, the next step()
// ignores its key and checks the snapshot as the first deal of a new game.
void GameChecker::expectNewGame(const State& now) {
    m_ = now;
    prompt_ = Prompt::None;
    gameOver_ = false;
}

void GameChecker::startAtMenu(const Snapshot& first) {
    check(!first.graphics, "the run does not start at the menu");
    check(first.prompt == Prompt::Menu, "the run does not start with the menu's prompt");
    m_ = first.state;
    prompt_ = Prompt::Menu;
}

// The key is the one typed at the current wait, and next is the snapshot of the wait that
// followed. The switch first works out the new picture in m_, prompt_, message_ and tones_; the
// comparisons come after it, the prompt before the rest because the later checks depend on it.
void GameChecker::step(const std::string& key, const Snapshot& next) {
    if (failed_) return;
    ++waitNumber_;
    ++stats_.keys;
    // Has to be composed before the switch moves prompt_ on, so that a failure names the wait at
    // which the key was typed.
    lastStep_ = waitName() + ", key " + key;
    tones_.clear();
    if (gameOver_) {
        fail("the game went on after it should have returned");
        return;
    }
    const Prompt before = prompt_;
    switch (prompt_) {
        case Prompt::None:
            newRound(next, true);
            break;
        case Prompt::Menu:
            if (key == "2") {
                newRound(next, true);
            } else if (key == "1" || key == "3") {
                fail("the checker does not follow the rules pages or the host program");
            }
            break;
        case Prompt::Turn:
            playerKey(key, next);
            break;
        case Prompt::Suit:
            suitKey(key, next);
            break;
        case Prompt::Quit:
            quitAnswered(key, next);
            break;
        case Prompt::Delay:
            // A digit sets 500 times its value, so "4" gives 2000. Any other key leaves the delay
            // alone, but both end the question and go back to the turn. The length test keeps out
            // key names of several characters.
            if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
                m_.delaySetting = 500 * (key[0] - '0');
            }
            message_.clear();
            prompt_ = Prompt::Turn;
            break;
        case Prompt::Continue:
            tallyShown();
            break;
        case Prompt::AnotherRound:
            if (isKey(key, "q", "Q")) {
                m_.roundEndKey = key;  // reduced to "Q" or empty once answered
                prompt_ = Prompt::Quit;
            } else {
                newRound(next, false);
            }
            break;
        case Prompt::Rules:
        case Prompt::Help:
            fail("the checker does not follow the rules pages or the help screen");
            break;
    }
    if (failed_) return;
    // With gameOver_ set, playGame should have returned and the caller should have used
    // gameReturned() instead, so a further wait is an error.
    if (gameOver_) {
        fail("the game should have returned, but waits again");
        return;
    }
    if (next.prompt != prompt_) {
        fail("the game waits for \"" + std::string(promptName(next.prompt)) + "\", expected \"" +
             std::string(promptName(prompt_)) + "\"");
        return;
    }
    if (prompt_ == Prompt::Menu) {
        check(!next.graphics, "the menu is not in text mode");
        if (before != Prompt::Menu) {
            check(next.state.playerTotal == m_.playerTotal &&
                      next.state.computerTotal == m_.computerTotal,
                  "the totals changed on the way to the menu");
        }
        // What happens at the menu is not modelled, so the game's state is adopted as it is. The
        // totals are compared just on arrival, and the return skips the tone, state and screen
        // checks.
        m_ = next.state;
        return;
    }
    if (next.tones != tones_) {
        fail("tones " + show(next.tones) + ", expected " + show(tones_));
        return;
    }
    compare(next);
    checkScreen(next);
    checkConservation(next);
}

// The quit question asked in a turn goes back to it on no; the one asked at
// the prompt for another round deals the next round.
void GameChecker::quitAnswered(const std::string& key, const Snapshot& next) {
    // Has to be read before newRound() replaces the hands. They are alike only after the tally has
    // copied one over the other, which tells the question after a round from the one asked in a
    // turn.
    const bool afterRound = handsAlike();
    // A key that is neither yes nor no changes nothing, so the same question is expected again.
    if (isKey(key, "y", "Y")) {
        ++stats_.quits;
        m_.lastKey = "Q";
        if (afterRound) m_.roundEndKey = "Q";
        endGame();
    } else if (isKey(key, "n", "N")) {
        if (afterRound) {
            m_.lastKey = key;
            newRound(next, false);
        } else {
            message_.clear();
            prompt_ = Prompt::Turn;
        }
    }
}

// A key on one of the three screens that wait for any key: the player's
// hand, the computer's hand, the result.
void GameChecker::tallyShown() {
    // The Continue prompt covers up to three waits, and each call handles one of them. The result
    // has to be tested first: the hands are still alike then, and the code below would add the
    // points a second time.
    if (over()) {
        m_.roundEndKey.clear();
        endGame();
        return;
    }
    if (!handsAlike()) {
        // The tally shows the computer's hand in the place of the player's, and the model copies
        // it likewise. A CardId lies in one hand at most during play, so equal hands mark that the
        // second tally screen has been reached.
        m_.playerHand = m_.computerHand;
        return;
    }
    // Points count against their holder, so the lower total wins. When the totals end the game,
    // prompt_ stays at Continue, because the result screen waits for one more key.
    m_.playerTotal += playerPoints_;
    m_.computerTotal += computerPoints_;
    if (!over()) {
        prompt_ = Prompt::AnotherRound;
    } else if (m_.computerTotal > m_.playerTotal) {
        ++stats_.youWin;
        tune(kYouWinTune);
    } else if (m_.playerTotal > m_.computerTotal) {
        ++stats_.computerWins;
        tune(kComputerWinsTune);
    } else {
        ++stats_.drawnGames;
        tune(kDrawTune);
    }
}

// Takes the place of step() for the key after which playGame returned, when there is no further
// wait to take a snapshot of. The state is read from the game directly. It suits a checker without
// menuAfterGame, since endGame() sets gameOver_ only there.
void GameChecker::gameReturned(const std::string& key) {
    if (failed_) return;
    ++waitNumber_;
    lastStep_ = waitName() + ", key " + key + ", then playGame returned";
    if (prompt_ == Prompt::Continue && over()) {
        m_.roundEndKey.clear();
        endGame();
    } else if (prompt_ == Prompt::Quit && isKey(key, "y", "Y")) {
        ++stats_.quits;
        if (handsAlike()) m_.roundEndKey = "Q";
        endGame();
    }
    check(gameOver_, "playGame returned at a wait that does not end the game");
    const State now = stateFromGame();
    check(now.playerTotal == m_.playerTotal && now.computerTotal == m_.computerTotal,
          "totals changed when the game ended");
    check(now.roundEndKey == m_.roundEndKey, "roundEndKey " + now.roundEndKey);
    // Takes over the fields that were not compared as well, so that the picture matches the game
    // when another one begins.
    m_ = now;
}

void GameChecker::endGame() {
    ++stats_.games;
    if (menuAfterGame_) {
        prompt_ = Prompt::Menu;
    } else {
        gameOver_ = true;
    }
}

// Arrow keys and keys without a meaning leave message_ as it was, so the message line must still
// show its former text. Drawing a card leaves it too.
void GameChecker::playerKey(const std::string& key, const Snapshot& next) {
    const int count = static_cast<int>(m_.playerHand.size());
    int position = handPositionUnderCursor(m_.cursorX, m_.cursorY);
    auto placeCursor = [&](int p) {
        // A row holds 18 cards, 16 apart from x = 5, and later cards go to a second row at y =
        // 104. Position 18 lies at 16 * 17 + 5 = 277 in the first row, position 20 at 16 * 1 + 5 =
        // 21 in the second.
        m_.cursorX = 16 * ((p - 1) % 18) + 5;
        m_.cursorY = p > 18 ? 104 : 49;
    };
    if (key == "Left" || key == "4") {
        // The cursor wraps round at both ends of the hand; "4" and "6" act as the left and right
        // arrows.
        placeCursor(position == 1 ? count : position - 1);
    } else if (key == "Right" || key == "6") {
        placeCursor(position == count ? 1 : position + 1);
    } else if (key == "Enter") {
        layUnderCursor(next);
    } else if (isKey(key, "d", "D")) {
        if (m_.deckTop > 0) {
            ++stats_.playerDraws;
            // A draw breaks a run of passes, so a round ends only on two passes with no lay or
            // draw between them.
            m_.passCount = 0;
            // The pile is drawn from deckTop downwards. The card joins the end of the hand, and
            // the turn goes on with the cursor where it was.
            m_.playerHand.push_back(m_.deckOrder[static_cast<std::size_t>(m_.deckTop)]);
            --m_.deckTop;
            m_.shownCount = static_cast<int>(m_.playerHand.size());
            m_.keepTurn = 1;
        } else {
            ++stats_.playerPasses;
            ++m_.passCount;
            message_ = "You pass...";
            m_.keepTurn = 0;
            endPlayerTurn(next);
        }
    } else if (isKey(key, "s", "S")) {
        ++stats_.soundToggles;
        m_.soundSetting = -m_.soundSetting;
        message_ = m_.soundSetting == 1 ? "Sound On" : "Sound Off";
    } else if (isKey(key, "p", "P")) {
        prompt_ = Prompt::Delay;
        // The stored delay is shown as its digit, 2000 as 4. The leading spaces matter, because
        // checkScreen() trims the message line only on the right.
        message_ = "         Set delay (1-9): " + std::to_string(m_.delaySetting / 500);
    } else if (isKey(key, "q", "Q")) {
        prompt_ = Prompt::Quit;
        message_ = "   Do you really want to quit (Y/N)?";
    } else if (isKey(key, "h", "H")) {
        fail("the checker does not follow the help screen");
    }
}

void GameChecker::layUnderCursor(const Snapshot& next) {
    const int position = handPositionUnderCursor(m_.cursorX, m_.cursorY);
    // The cursor comes from the picture, not from the snapshot. Checking the position here keeps
    // the indexing below within the hand.
    if (position < 1 || position > static_cast<int>(m_.playerHand.size())) {
        fail("the cursor stands on position " + std::to_string(position) + " of a hand of " +
             std::to_string(m_.playerHand.size()));
        return;
    }
    const int card = m_.playerHand[static_cast<std::size_t>(position - 1)];
    message_.clear();
    m_.keepTurn = 0;
    // Eights are tested first because they may be laid on anything. The eight's own suit is in
    // force until the player picks another.
    if (value(card) == 8) {
        ++stats_.playerEights;
        m_.topCard = card;
        m_.suitToMatch = suit(card);
        laid_.insert(card);
        // An eight as the last card asks for no suit. This exit lies before the reset of
        // passCount, so the count stays as it was and newRound() expects it to carry over.
        if (m_.playerHand.size() == 1) {
            m_.playerHand.clear();
            playerGoesOut();
            endPlayerTurn(next);
            return;
        }
        m_.passCount = 0;
        beforeEight_ = m_.playerHand;
        eightPosition_ = position;
        // With CardIds {3, 19, 7} and the eight 19 at position 2, the game now counts two cards
        // and shows {3, 19}. suitKey() later restores the saved hand and removes position 2, which
        // leaves {3, 7}.
        m_.playerHand.pop_back();  // the count is lowered, the gap not yet closed
        prompt_ = Prompt::Suit;
    } else if (value(card) == value(m_.topCard) || suit(card) == m_.suitToMatch) {
        // Compares with suitToMatch and not with the top card's suit, since the two can differ
        // after an eight.
        ++stats_.playerLays;
        m_.topCard = card;
        m_.suitToMatch = suit(card);
        m_.passCount = 0;
        laid_.insert(card);
        m_.playerHand.erase(m_.playerHand.begin() + (position - 1));
        if (m_.playerHand.empty()) playerGoesOut();
        endPlayerTurn(next);
    } else {
        ++stats_.refusals;
        tone(750, 5);
        tone(500, 10);
        message_ = "Invalid card to lay down";
        // Undoes the zero set above: the card stays in the hand and the player is still to move.
        m_.keepTurn = 1;
    }
}

void GameChecker::playerGoesOut() {
    ++stats_.playerOut;
    message_ = "You are out of cards!";
    m_.wentOut = 1;
    tune(kPlayerOutTune);
}

// Left and right go round the suits 1 to 4, starting from the eight's own suit. Only Enter ends
// the choice; other keys leave the prompt at Suit.
void GameChecker::suitKey(const std::string& key, const Snapshot& next) {
    if (key == "Left" || key == "4") {
        m_.suitToMatch = m_.suitToMatch == 1 ? 4 : m_.suitToMatch - 1;
    } else if (key == "Right" || key == "6") {
        m_.suitToMatch = m_.suitToMatch == 4 ? 1 : m_.suitToMatch + 1;
    } else if (key == "Enter") {
        m_.playerHand = beforeEight_;
        m_.playerHand.erase(m_.playerHand.begin() + (eightPosition_ - 1));
        m_.keepTurn = 0;
        endPlayerTurn(next);
    }
}

// Finishes a turn that the player cannot continue and plays the computer's answer, since the game
// does not wait for a key in between. The conditions are tested again afterwards because
// computerTurn() may have ended the round by going out or by a second pass.
void GameChecker::endPlayerTurn(const Snapshot& next) {
    m_.cursorX = 5;
    m_.cursorY = 49;
    if (m_.passCount < 2 && m_.wentOut == 0) computerTurn(next);
    if (m_.wentOut == 0 && m_.passCount < 2) {
        prompt_ = Prompt::Turn;
        m_.shownCount = static_cast<int>(m_.playerHand.size());
    } else {
        roundOver();
    }
}

// The computer lays the first card in hand order that matches, eights held
// back; else its first eight; else it draws and looks again, or passes.
void GameChecker::computerTurn(const Snapshot& next) {
    message_.clear();
    std::vector<int>& hand = m_.computerHand;
    for (;;) {
        // Both indices are found afresh after each draw. With value 5 and suit 4 to match, the
        // hand 8/1, 3/2, 5/2 gives eight = 0 and match = 2, so the third card is laid and the
        // eight kept.
        int eight = -1;
        int match = -1;
        for (std::size_t i = 0; i < hand.size(); ++i) {
            int card = hand[i];
            if (value(card) == 8) {
                if (eight < 0) eight = static_cast<int>(i);
            } else if (value(card) == value(m_.topCard) || suit(card) == m_.suitToMatch) {
                match = static_cast<int>(i);
                break;
            }
        }
        if (match >= 0 || eight >= 0) {
            const int at = match >= 0 ? match : eight;
            const int card = hand[static_cast<std::size_t>(at)];
            hand.erase(hand.begin() + at);
            m_.topCard = card;
            laid_.insert(card);
            if (match >= 0) {
                ++stats_.computerLays;
                m_.suitToMatch = suit(card);
                m_.passCount = 0;
            } else {
                ++stats_.computerEights;
            }
            // Tested before the suit is chosen: going out on an eight leaves suitToMatch and
            // passCount as they were.
            if (hand.empty()) {
                ++stats_.computerOut;
                m_.wentOut = 2;
                message_ = "The computer is out of cards!";
                tune(kComputerOutTune);
            } else if (match < 0) {
                const int former = m_.suitToMatch;
                // The computer's choice is not worked out here but read from the next snapshot,
                // where it still stands because the player moves next. It must be a proper suit
                // other than the one in force before the eight.
                const int chosen = next.state.suitToMatch;
                check(chosen >= 1 && chosen <= 4 && chosen != former,
                      "after its eight the computer chose suit " + std::to_string(chosen) +
                          " in place of " + std::to_string(former));
                m_.suitToMatch = chosen;
                m_.passCount = 0;
            }
            return;
        }
        if (m_.deckTop < 1) {
            ++stats_.computerPasses;
            // Follows the player's own pass as the second one and ends the round. Without one it
            // is the first, and the player gets another turn.
            ++m_.passCount;
            message_ = "The computer passes...";
            return;
        }
        ++stats_.computerDraws;
        m_.passCount = 0;
        hand.push_back(m_.deckOrder[static_cast<std::size_t>(m_.deckTop)]);
        --m_.deckTop;
    }
}

// Works out both hands' points now, because tallyShown() overwrites the player's hand with the
// computer's before the totals are raised. An empty hand makes 0.
void GameChecker::roundOver() {
    ++stats_.rounds;
    playerPoints_ = 0;
    for (int card : m_.playerHand) playerPoints_ += points(value(card));
    computerPoints_ = 0;
    for (int card : m_.computerHand) computerPoints_ += points(value(card));
    roundEndedByPasses_ = m_.passCount > 1;
    if (roundEndedByPasses_) ++stats_.bothPassed;
    prompt_ = Prompt::Continue;
}

// A new deal cannot be foreseen; it is checked against the rules of the
// shuffle and the deal and then becomes the checker's own picture.
void GameChecker::newRound(const Snapshot& next, bool newGame) {
    const State& s = next.state;
    check(next.graphics, "the round does not start on the graphics screen");
    // A new game starts from freshly built faces, while a further round keeps those of the round
    // before, including any that were traded then.
    const std::array<int, 45> values = newGame ? builtValues() : m_.cardValue;
    const std::array<int, 45> suits = newGame ? builtSuits() : m_.cardSuit;

    // Sorted, a proper shuffle reads 1 to 44 without gap or repeat. The early return matters,
    // because the entries serve as indices further down.
    std::vector<int> order(s.deckOrder.begin() + 1, s.deckOrder.end());
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 44; ++i) {
        if (order[static_cast<std::size_t>(i)] != i + 1) {
            fail("the deck is not a shuffle of 1..44: " + show(s.deckOrder));
            return;
        }
    }
    auto at = [&](int position) { return s.deckOrder[static_cast<std::size_t>(position)]; };
    std::vector<int> player;
    std::vector<int> computer;
    // Cards are dealt in turn from the end of the deck: the player gets positions 44, 42 down to
    // 32, the computer 43, 41 down to 31. Position 30 is turned up and 1 to 29 form the pile, 7 +
    // 7 + 1 + 29 = 44.
    for (int k = 1; k <= 7; ++k) {
        player.push_back(at(46 - 2 * k));
        computer.push_back(at(45 - 2 * k));
    }
    check(s.playerHand == player,
          "the player was dealt " + show(s.playerHand) + ", expected " + show(player));
    check(s.computerHand == computer,
          "the computer was dealt " + show(s.computerHand) + ", expected " + show(computer));
    check(s.deckTop == 29, "deckTop after the deal " + std::to_string(s.deckTop));
    check(s.topCard == at(30), "the top card is not the one at position 30");
    const auto top = static_cast<std::size_t>(s.topCard);
    check(s.cardValue[top] != 8, "the first top card is an eight");
    check(s.suitToMatch == s.cardSuit[top], "suitToMatch is not the top card's suit");

    // With 11 values and 4 suits there are 44 possible faces, so 44 different ones in range mean
    // that each occurs exactly once.
    std::set<std::pair<int, int>> faces;
    for (int id = 1; id <= 44; ++id) {
        const auto i = static_cast<std::size_t>(id);
        faces.emplace(s.cardValue[i], s.cardSuit[i]);
        check(
            s.cardValue[i] >= 1 && s.cardValue[i] <= 11 && s.cardSuit[i] >= 1 && s.cardSuit[i] <= 4,
            "CardId " + std::to_string(id) + " has no proper face");
    }
    check(faces.size() == 44, "two CardIds share a face");
    // Only the pile and the turned-up card may have traded faces.
    for (int position = 31; position <= 44; ++position) {
        const auto id = static_cast<std::size_t>(at(position));
        check(s.cardValue[id] == values[id] && s.cardSuit[id] == suits[id],
              "dealt CardId " + std::to_string(id) + " changed its face");
    }

    check(s.playerTotal == (newGame ? 0 : m_.playerTotal) &&
              s.computerTotal == (newGame ? 0 : m_.computerTotal),
          "totals " + std::to_string(s.playerTotal) + "/" + std::to_string(s.computerTotal) +
              " at the start of a round");
    // The count of the former round is carried over. The pile is full again, so the first card
    // laid or drawn sets it back to 0.
    check(s.passCount == m_.passCount, "the round set-up touched passCount");
    check(s.wentOut == 0, "wentOut not reset");
    check(s.cursorX == 5 && s.cursorY == 49, "the cursor is not on the first card");
    check(s.shownCount == 7, "shownCount after the deal");
    check(s.soundSetting == m_.soundSetting && s.delaySetting == m_.delaySetting,
          "the settings changed with a new round");
    // A further round starts with the key emptied, also when it follows a "no" to the quit
    // question; a new game leaves it as it was.
    check(s.roundEndKey == (newGame ? m_.roundEndKey : ""), "roundEndKey " + s.roundEndKey);
    if (failed_) return;
    m_ = s;
    // The turned-up card counts as laid from the start. Without it checkConservation() would find
    // one card in no place.
    laid_ = {s.topCard};
    message_.clear();
    prompt_ = Prompt::Turn;
}

void GameChecker::compare(const Snapshot& next) {
    const State& s = next.state;
    auto same = [&](const auto& expected, const auto& actual, const char* name) {
        if (!(expected == actual)) {
            fail(std::string(name) + " is " + show(actual) + ", expected " + show(expected));
        }
    };
    same(m_.cardValue, s.cardValue, "cardValue");
    same(m_.cardSuit, s.cardSuit, "cardSuit");
    same(m_.deckOrder, s.deckOrder, "deckOrder");
    same(m_.deckTop, s.deckTop, "deckTop");
    same(m_.playerHand, s.playerHand, "playerHand");
    same(m_.computerHand, s.computerHand, "computerHand");
    same(m_.topCard, s.topCard, "topCard");
    same(m_.suitToMatch, s.suitToMatch, "suitToMatch");
    same(m_.playerTotal, s.playerTotal, "playerTotal");
    same(m_.computerTotal, s.computerTotal, "computerTotal");
    same(m_.wentOut, s.wentOut, "wentOut");
    same(m_.passCount, s.passCount, "passCount");
    same(m_.soundSetting, s.soundSetting, "soundSetting");
    same(m_.delaySetting, s.delaySetting, "delaySetting");
    same(m_.roundEndKey, s.roundEndKey, "roundEndKey");
    // These are compared only when the player is to move. endPlayerTurn() renews shownCount only
    // in that case, so it can lag behind the hand once a round is over.
    if (prompt_ == Prompt::Turn) {
        same(m_.cursorX, s.cursorX, "cursorX");
        same(m_.cursorY, s.cursorY, "cursorY");
        same(m_.keepTurn, s.keepTurn, "keepTurn");
        same(m_.shownCount, s.shownCount, "shownCount");
    }
    if (prompt_ == Prompt::Turn || prompt_ == Prompt::Suit) {
        same(std::string(), s.lastKey, "lastKey while a key is awaited");
    }
}

void GameChecker::checkScreen(const Snapshot& next) {
    if (failed_) return;
    check(next.graphics, "a game wait outside the graphics screen");
    auto lineText = [&](int row) {
        // Gives the row's text without the blanks around it. Text that begins in column 5 takes 41
        // - 5 = 36 cells, up to column 40.
        const std::string& line = next.line(row);
        int column = firstColumn(line);
        return column == 0 ? std::string() : rtrim(next.cells(row, column, 41 - column));
    };
    // The texts are plain ASCII, so their size equals their number of cells. Trailing blanks in a
    // text are checked too: "Hand 9 " fails if the last digit of a former 10 is still on the
    // screen.
    auto expectText = [&](int row, int column, const std::string& text) {
        std::string shown = next.cells(row, column, static_cast<int>(text.size()));
        check(shown == text, "row " + std::to_string(row) + " column " + std::to_string(column) +
                                 " shows \"" + shown + "\", expected \"" + text + "\"");
    };
    auto expectLine = [&](int row, const std::string& text) {
        std::string shown = lineText(row);
        check(shown == text,
              "row " + std::to_string(row) + " reads \"" + shown + "\", expected \"" + text + "\"");
    };
    auto expectMessage = [&] {
        std::string shown = rtrim(next.line(25));
        check(shown == message_,
              "message line reads \"" + shown + "\", expected \"" + message_ + "\"");
    };
    auto expectTotals = [&] {
        expectText(10, 10, "Your total    : " + std::to_string(m_.playerTotal) + " ");
        expectText(11, 10, "Computer total: " + std::to_string(m_.computerTotal) + " ");
    };
    // Each centred text begins at its column or one further right.
    auto expectCentred = [&](int row, int tab, const std::string& text) {
        expectLine(row, text);
        int column = firstColumn(next.line(row));
        check(column == tab || column == tab + 1,
              "\"" + text + "\" begins in column " + std::to_string(column));
    };
    // The quit question appears at two places: in a turn the table stays visible with the question
    // on the message line, after a round the screen is cleared for it.
    const bool atTable = prompt_ == Prompt::Turn || prompt_ == Prompt::Suit ||
                         prompt_ == Prompt::Delay || (prompt_ == Prompt::Quit && !handsAlike());
    if (atTable) {
        if (prompt_ == Prompt::Suit) {
            expectText(19, 27, "CHANGE  ");
            expectText(20, 27, "SUIT     ");
        } else {
            expectText(19, 27, "YOUR    ");
            expectText(20, 27, "PLAY     ");
        }
        expectText(22, 27, "Computer's");
        expectText(23, 27, "Hand " + std::to_string(m_.computerHand.size()) + " ");
        expectText(1, 15, " YOUR HAND ");
        expectMessage();
    } else if (prompt_ == Prompt::Continue && over()) {
        expectTotals();
        if (m_.computerTotal > m_.playerTotal) {
            expectCentred(18, 16, "You Win!");
        } else if (m_.playerTotal > m_.computerTotal) {
            expectCentred(18, 11, "The Computer Wins!");
        } else {
            expectCentred(18, 4, "It's a draw!");
        }
        // The line with the computer's points must be gone once the result is shown.
        expectLine(19, "");
        expectText(25, 7, "[HIT ANY KEY TO CONTINUE]");
    } else if (prompt_ == Prompt::Continue && handsAlike()) {
        expectLine(19, "Computer hand = " + std::to_string(computerPoints_));
        // expectLine() ignores where a text begins. The equals sign is the 15th character of this
        // line, so finding it in column 15 proves that the line starts in column 1; column 11 does
        // the same for the player's line.
        expectText(19, 15, "=");
        expectText(25, 7, "[Hit any key to continue]");
    } else if (prompt_ == Prompt::Continue) {
        expectLine(19, "Your hand = " + std::to_string(playerPoints_));
        expectText(19, 11, "=");
        if (roundEndedByPasses_) {
            expectLine(22, "Since both players cannot play, let's");
            expectLine(23, "tally the scores");
        } else {
            expectLine(22, "");
            expectLine(23, "");
        }
        expectText(25, 7, "[Hit any key to continue]");
    } else if (prompt_ == Prompt::AnotherRound) {
        expectTotals();
        expectCentred(18, 5, "Hit any key for another round");
        expectCentred(19, 14, "(Q TO QUIT)");
    } else if (prompt_ == Prompt::Quit) {
        for (int row = 1; row <= 24; ++row) expectLine(row, "");
        expectText(25, 4, "Do you really want to quit (Y/N)? ");
    }
}

// Checks that each card is in exactly one place: the pile, a hand, or among those laid in this
// round. It works on the game's own state, apart from the laid cards, which the checker has
// gathered itself.
void GameChecker::checkConservation(const Snapshot& next) {
    if (failed_) return;
    if (handsAlike()) return;  // the tally has copied the computer's hand over the player's
    const State& s = next.state;
    std::vector<int> playerHand = s.playerHand;
    // While a suit is being chosen, the game's hand may still hold the laid eight and lack its
    // last card. Counted as it stands, the eight would be in two places and the other card in
    // none.
    if (prompt_ == Prompt::Suit) {
        playerHand = beforeEight_;
        playerHand.erase(playerHand.begin() + (eightPosition_ - 1));
    }
    std::map<int, int> places;
    check(s.deckTop >= 0 && s.deckTop <= 29, "deckTop " + std::to_string(s.deckTop));
    // The second bound keeps the index inside the deck when deckTop is wrong, since the check
    // above does not leave the function.
    for (int p = 1; p <= s.deckTop && p <= 44; ++p)
        ++places[s.deckOrder[static_cast<std::size_t>(p)]];
    for (int card : playerHand) ++places[card];
    for (int card : s.computerHand) ++places[card];
    for (int card : laid_) ++places[card];
    for (int id = 1; id <= 44; ++id) {
        check(places[id] == 1,
              "CardId " + std::to_string(id) + " is in " + std::to_string(places[id]) + " places");
    }
    // The loop above has created an entry for each of 1 to 44, so a larger map means that some
    // place holds a number outside that range.
    check(static_cast<int>(places.size()) == 44, "a CardId outside 1..44");
    check(s.deckTop + static_cast<int>(playerHand.size() + s.computerHand.size() + laid_.size()) ==
              44,
          "the counts do not add up to 44");
    check(playerHand.size() <= 36 && s.computerHand.size() <= 36, "a hand above 36 cards");
    check(laid_.count(s.topCard) == 1, "the top card was never laid");
    check(s.suitToMatch >= 1 && s.suitToMatch <= 4, "suitToMatch " + std::to_string(s.suitToMatch));
    const auto top = static_cast<std::size_t>(s.topCard);
    // An eight on top is left out, because the suit in force may then be a chosen one.
    if (s.cardValue[top] != 8) {
        check(s.suitToMatch == s.cardSuit[top], "the suit to match is not the top card's suit");
    }
}

}  // namespace skel::testing
