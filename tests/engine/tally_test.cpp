// The round tally: both hands with their points, the totals, the prompt for
// another round with its quit question, and the game's result with its tune.

#include "engine/tally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace skel {
namespace {

using enum Suit;
using testing::firstColumn;
using testing::rtrim;
using testing::textAt;
using testing::Tones;

using Screen25 = std::vector<std::string>;

// Rows and columns count from 1, so row 25 is index 24 of the screen. The text is read from its
// first filled column to column 40: starting in column 7, that is 41 - 7 = 34 characters. Leading
// and trailing blanks are dropped, so a test that cares about the position has to check the column
// separately. A blank row gives "".
std::string rowText(const Screen25& screen, int row) {
    const std::string& line = screen.at(static_cast<std::size_t>(row - 1));
    int column = firstColumn(line);
    return column == 0 ? "" : rtrim(textAt(screen, row, column, 41 - column));
}

// The hand as drawHand shows it on an empty screen, rows 1 to 15.
Screen25 handDrawnAlone() {
    // This draws on the live screen and changes gs.handPos and gs.shownCount, so call it before
    // the tally runs or after its screens have been recorded. The cards come from whatever gs
    // holds as the player's hand at that moment.
    clearScreen();
    gs.handPos = 1;
    gs.shownCount = gs.playerCount;
    drawHand();
    Screen25 screen = machine().screen().asText();
    // Rows below 15 are cut off so that the texts the tally writes further down take no part in
    // comparing hands.
    screen.resize(15);
    return screen;
}

// Takes the screen by value: the recorded one keeps its 25 rows for the text checks that follow.
Screen25 handRows(Screen25 screen) {
    screen.resize(15);
    return screen;
}

// One run of the tally: the table before it, the keys typed, and what must come out. Fields left
// out of a case keep their defaults, so no tones means silence is expected and an empty
// roundEndKey means none may remain.
struct TallyCase {
    std::string name{};
    std::vector<CardFace> player{};
    std::vector<CardFace> computer{};
    int passCount = 0;
    int playerTotalBefore = 0;
    int computerTotalBefore = 0;
    bool sound = true;
    // Bursts separated by spaces, one burst for each wait. A plus sign joins keys that arrive
    // together in one burst, as in "Enter+q".
    std::string keys{};
    int playerPoints = 0;
    int computerPoints = 0;
    std::string result{};  // empty: the prompt for another round
    // The column where the result text starts; the test also accepts the next column.
    int resultTab = 0;
    Tones tones{};
    bool quitQuestion = false;
    std::string roundEndKey{};
    std::string roundEndKeyBefore{};  // a previous game's answer still standing
};

// Tones are compared in playing order. The first two tunes use the same pair of leading numbers,
// 500 and 750, and differ in which comes first.
const Tones kYouWin = {{500, 5}, {750, 10}};
const Tones kComputerWins = {{750, 5}, {500, 10}};
const Tones kDraw = {{750, 5}, {500, 5}, {750, 10}};

// An eight counts 25 and the other cards used here count their face number: 8 and 3 give 25 + 3 =
// 28, while 11, 8 and 1 give 11 + 25 + 1 = 37.
std::vector<TallyCase> tallyCases() {
    // The totals are picked around the limit. 90 + 10 = 100 ends the game, while 89 + 10 and 97 +
    // 2 both stop at 99 and lead to the prompt, although they are equal. With both sides over, 95
    // + 11 = 106 loses to 97 + 5 = 102, and 95 + 7 = 93 + 9 = 102 is a draw.
    return {
        {.name = "an eight and a 3 score 28, an empty hand 0",
         .player = {{8, Hearts}, {3, Spades}},
         .playerTotalBefore = 10,
         .computerTotalBefore = 20,
         .keys = "Enter Enter Enter",
         .playerPoints = 28},
        {.name = "the side that went out scores 0",
         .computer = {{11, Clubs}, {8, Spades}, {1, Diamonds}},
         .keys = "x Space d",
         .computerPoints = 37},
        {.name = "two passes in a row bring the heading",
         .player = {{2, Hearts}},
         .computer = {{3, Diamonds}},
         .passCount = 2,
         .keys = "a b c",
         .playerPoints = 2,
         .computerPoints = 3},
        {.name = "one pass brings no heading",
         .player = {{2, Hearts}},
         .computer = {{3, Diamonds}},
         .passCount = 1,
         .keys = "a b c",
         .playerPoints = 2,
         .computerPoints = 3},
        {.name = "a total of exactly 100 ends the game",
         .player = {{10, Spades}},
         .computer = {{2, Hearts}},
         .playerTotalBefore = 90,
         .computerTotalBefore = 50,
         .keys = "a b c",
         .playerPoints = 10,
         .computerPoints = 2,
         .result = "The Computer Wins!",
         .resultTab = 11,
         .tones = kComputerWins},
        {.name = "a total of 99 does not",
         .player = {{10, Spades}},
         .computer = {{2, Hearts}},
         .playerTotalBefore = 89,
         .computerTotalBefore = 97,
         .keys = "a b c",
         .playerPoints = 10,
         .computerPoints = 2},
        {.name = "the computer over 99: the player wins",
         .player = {{1, Spades}},
         .computer = {{5, Hearts}},
         .playerTotalBefore = 20,
         .computerTotalBefore = 95,
         .keys = "a b c",
         .playerPoints = 1,
         .computerPoints = 5,
         .result = "You Win!",
         .resultTab = 16,
         .tones = kYouWin},
        {.name = "both over 99: the lower total wins",
         .player = {{11, Spades}},
         .computer = {{5, Hearts}},
         .playerTotalBefore = 95,
         .computerTotalBefore = 97,
         .keys = "a b c",
         .playerPoints = 11,
         .computerPoints = 5,
         .result = "The Computer Wins!",
         .resultTab = 11,
         .tones = kComputerWins},
        {.name = "equal totals over 99: a draw",
         .player = {{7, Diamonds}},
         .computer = {{9, Diamonds}},
         .playerTotalBefore = 95,
         .computerTotalBefore = 93,
         .keys = "a b c",
         .playerPoints = 7,
         .computerPoints = 9,
         .result = "It's a draw!",
         .resultTab = 4,
         .tones = kDraw},
        {.name = "equal totals far over 99: still a draw",
         .player = {{10, Hearts}},
         .computer = {{8, Clubs}},
         .playerTotalBefore = 140,
         .computerTotalBefore = 125,
         .keys = "a b c",
         .playerPoints = 10,
         .computerPoints = 25,
         .result = "It's a draw!",
         .resultTab = 4,
         .tones = kDraw},
        {.name = "the result plays nothing with the sound off",
         .player = {{1, Spades}},
         .computer = {{5, Hearts}},
         .playerTotalBefore = 20,
         .computerTotalBefore = 95,
         .sound = false,
         .keys = "a b c",
         .playerPoints = 1,
         .computerPoints = 5,
         .result = "You Win!",
         .resultTab = 16},
        {.name = "q at the prompt answered no",
         .player = {{4, Clubs}},
         .keys = "x x q n",
         .playerPoints = 4,
         .quitQuestion = true},
        {.name = "q at the prompt answered yes",
         .player = {{4, Clubs}},
         .keys = "x x q y",
         .playerPoints = 4,
         .quitQuestion = true,
         .roundEndKey = "Q"},
        {.name = "Q at the prompt answered Y",
         .player = {{4, Clubs}},
         .keys = "x x Q Y",
         .playerPoints = 4,
         .quitQuestion = true,
         .roundEndKey = "Q"},
        {.name = "the quit question waits for y or n",
         .player = {{4, Clubs}},
         .keys = "x x q Enter q y",
         .playerPoints = 4,
         .quitQuestion = true,
         .roundEndKey = "Q"},
        // If the q typed with the first key answered the second screen, Space
        // would answer the prompt and nobody would ask about quitting.
        {.name = "keys typed before a prompt do not answer it",
         .player = {{4, Clubs}},
         .keys = "Enter+q Space q y",
         .playerPoints = 4,
         .quitQuestion = true,
         .roundEndKey = "Q"},
        // Nothing touches roundEndKey before the prompt's key comes: a Q that
        // ended the previous game still stands at the prompt and the result.
        {.name = "a previous game's Q stands until the prompt takes a key",
         .player = {{4, Clubs}},
         .keys = "x x Enter",
         .playerPoints = 4,
         .roundEndKeyBefore = "Q"},
        {.name = "a previous game's Q stands at the result",
         .player = {{1, Spades}},
         .computer = {{5, Hearts}},
         .playerTotalBefore = 20,
         .computerTotalBefore = 95,
         .keys = "a b c",
         .playerPoints = 1,
         .computerPoints = 5,
         .result = "You Win!",
         .resultTab = 16,
         .tones = kYouWin,
         .roundEndKeyBefore = "Q"},
    };
}

// Each case runs the tally to its end first. The checks then look at the state it left in gs, and
// after that at the screens recorded at the waits: the player's hand, the computer's hand, the
// totals with prompt or result, and the quit question where one is due.
TEST(RoundTally, ShowsBothHandsAddsThePointsAndEndsOrAsks) {
    for (const TallyCase& c : tallyCases()) {
        SCOPED_TRACE(c.name);
        testing::FakeBackend& backend = testing::installTestMachine();
        testing::setTable({.player = c.player, .computer = c.computer, .top = {6, Clubs}});
        gs.passCount = c.passCount;
        gs.playerTotal = c.playerTotalBefore;
        gs.computerTotal = c.computerTotalBefore;
        gs.soundOn = c.sound;
        gs.lastKey = testing::keyText("Enter");
        gs.roundEndKey = c.roundEndKeyBefore;
        // Must be drawn before the tally, which later puts the computer's cards in the player's
        // hand.
        const Screen25 playerHandShown = handDrawnAlone();
        testing::WaitRecorder waits;
        waits.attach(backend, c.keys);

        // True means the tally returned; false means it reached a wait with no keys left. The
        // asserts stop the test here because the checks below index the recorded screens directly.
        ASSERT_TRUE(testing::runUntilWait(roundTally)) << "the tally waited for more keys";

        // Every key answered one wait, and none was left over.
        ASSERT_EQ(waits.screens.size(), testing::burstsOf(c.keys).size());
        const int playerTotal = c.playerTotalBefore + c.playerPoints;
        const int computerTotal = c.computerTotalBefore + c.computerPoints;
        EXPECT_EQ(gs.playerTotal, playerTotal);
        EXPECT_EQ(gs.computerTotal, computerTotal);
        // The final value differs from the typed key: q followed by y leaves a capital "Q", and q
        // followed by n leaves nothing. A Q from a previous game is also gone by the end, whether
        // the tally finished with the prompt or the result.
        EXPECT_EQ(gs.roundEndKey, c.roundEndKey);
        EXPECT_EQ(testing::takeTones(), c.tones);
        // The key typed at the prompt is the round-end key from the moment it
        // comes: the quit question it brings already sees it.
        for (std::size_t wait = 0; wait < 3; ++wait) {
            // The value is noted as a wait begins, before its key arrives, so even the third wait
            // must still show the old one.
            EXPECT_EQ(waits.roundEndKeys[wait], c.roundEndKeyBefore) << "at wait " << wait + 1;
        }
        if (c.quitQuestion) {
            // The third burst answers the prompt, and its key is expected just as typed: for "x x
            // q n" the question sees a small "q".
            EXPECT_EQ(waits.roundEndKeys[3], testing::burstsOf(c.keys)[2].front());
        }

        const Screen25& first = waits.screens[0];
        EXPECT_EQ(rowText(first, 19), "Your hand = " + std::to_string(c.playerPoints));
        // rowText drops leading blanks, so this pins the position: the equals sign is the 11th
        // character of the text, which puts its start in column 1. The computer's line is pinned
        // the same way with column 15.
        EXPECT_EQ(textAt(first, 19, 11, 1), "=");
        EXPECT_EQ(rowText(first, 25), "[Hit any key to continue]");
        EXPECT_EQ(firstColumn(first[24]), 7);
        if (c.passCount > 1) {
            EXPECT_EQ(rowText(first, 22), "Since both players cannot play, let's");
            EXPECT_EQ(rowText(first, 23), "tally the scores");
        } else {
            EXPECT_EQ(rowText(first, 22), "");
            EXPECT_EQ(rowText(first, 23), "");
        }
        EXPECT_EQ(handRows(first), playerHandShown);

        const Screen25& second = waits.screens[1];
        EXPECT_EQ(rowText(second, 19), "Computer hand = " + std::to_string(c.computerPoints));
        EXPECT_EQ(textAt(second, 19, 15, 1), "=");
        EXPECT_EQ(rowText(second, 25), "[Hit any key to continue]");
        EXPECT_EQ(firstColumn(second[24]), 7);
        // The heading belongs to the first screen and must be gone here, even after two passes.
        EXPECT_EQ(rowText(second, 22), "");
        // The computer's cards now stand in the player's hand, drawn as his.
        EXPECT_EQ(testing::facesOf(gs.playerHand, gs.playerCount), c.computer);
        // The computer's cards are copied, not moved: its own hand must still hold them.
        EXPECT_EQ(testing::facesOf(gs.computerHand, gs.computerCount), c.computer);
        // Drawing over the live screen is harmless now, since the screens being checked were
        // recorded earlier.
        EXPECT_EQ(handRows(second), handDrawnAlone());

        const Screen25& third = waits.screens[2];
        // The frame's sides stand in columns 8 and 30 of these rows.
        const std::string yourTotal = "Your total    : " + std::to_string(playerTotal) + " ";
        // Both labels are 16 characters long, so the numbers line up. A total of 150 with its
        // blanks makes 21 characters, filling columns 9 to 29 right up to the frame's side. The
        // side is why textAt is used here and not rowText.
        const std::string computerTotalText =
            "Computer total: " + std::to_string(computerTotal) + " ";
        EXPECT_EQ(textAt(third, 10, 9, 1 + static_cast<int>(yourTotal.size())), " " + yourTotal);
        EXPECT_EQ(textAt(third, 11, 9, 1 + static_cast<int>(computerTotalText.size())),
                  " " + computerTotalText);
        if (c.result.empty()) {
            EXPECT_EQ(rowText(third, 18), "Hit any key for another round");
            EXPECT_EQ(rowText(third, 19), "(Q TO QUIT)");
            // The prompt may start in column 5 or 6. The line under it has to shift by the same
            // amount, to 14 or 15.
            int offset = firstColumn(third[17]) - 5;
            EXPECT_TRUE(offset == 0 || offset == 1) << "prompt at column " << offset + 5;
            EXPECT_EQ(firstColumn(third[18]), 14 + offset);
            EXPECT_EQ(rowText(third, 25), "");
        } else {
            EXPECT_EQ(rowText(third, 18), c.result);
            int offset = firstColumn(third[17]) - c.resultTab;
            EXPECT_TRUE(offset == 0 || offset == 1) << "result at column " << offset + c.resultTab;
            EXPECT_EQ(rowText(third, 19), "");
            EXPECT_EQ(rowText(third, 25), "[HIT ANY KEY TO CONTINUE]");
            EXPECT_EQ(firstColumn(third[24]), 7);
        }
        if (c.quitQuestion) {
            // Only the first showing of the question is looked at, even when further keys are
            // typed before y or n. It must stand alone on a cleared screen.
            const Screen25& fourth = waits.screens[3];
            for (int row = 1; row <= 24; ++row)
                EXPECT_EQ(rowText(fourth, row), "") << "row " << row;
            EXPECT_EQ(rowText(fourth, 25), "Do you really want to quit (Y/N)?");
        }
    }
}

// The frame is drawn on the totals screen; the screen is read at its wait.
TEST(RoundTally, FramesTheTotalsInCyan) {
    testing::FakeBackend& backend = testing::installTestMachine();
    testing::setTable({.player = {{2, Hearts}}, .computer = {{3, Diamonds}}});
    std::vector<std::vector<int>> probes;
    int waitsSeen = 0;
    // Called at each wait. The first two get a key to move past the hands; the third is the totals
    // screen, where the pixels are read while it is still up.
    backend.keySource = [&]() -> std::optional<std::vector<std::string>> {
        if (++waitsSeen < 3) return std::vector<std::string>{"x"};
        const Screen& screen = machine().screen();
        // The points trace two nested rectangles three pixels apart, the outer from 59, 62 to 235,
        // 98 and the inner from 62, 65 to 232, 95. Corners and side middles must be drawn, and the
        // last three points, lying in the gap between the lines, must be empty.
        for (auto [x, y] : {std::pair{59, 62},
                            {235, 98},
                            {147, 62},
                            {59, 80},
                            {62, 65},
                            {232, 95},
                            {147, 95},
                            {232, 80},
                            {60, 63},
                            {61, 80},
                            {234, 97}}) {
            probes.push_back({x, y, screen.pixel(x, y)});
        }
        // Giving no keys ends the run at this wait, hence the false expected below.
        return std::nullopt;
    };
    EXPECT_FALSE(testing::runUntilWait(roundTally));
    // Same order as the probes. Each entry carries its coordinates, so a failure shows which point
    // is off; had the third wait never come, the probes would be empty and the comparison would
    // fail.
    const std::vector<std::vector<int>> expected = {
        {59, 62, 1},  {235, 98, 1}, {147, 62, 1}, {59, 80, 1}, {62, 65, 1}, {232, 95, 1},
        {147, 95, 1}, {232, 80, 1}, {60, 63, 0},  {61, 80, 0}, {234, 97, 0}};
    EXPECT_EQ(probes, expected);
}

// The result waits for a key of its own before the game goes back.
TEST(RoundTally, ResultWaitsForItsOwnKey) {
    testing::FakeBackend& backend = testing::installTestMachine();
    testing::setTable({.player = {{11, Hearts}}, .computer = {{3, Diamonds}}});
    gs.playerTotal = 95;
    testing::WaitRecorder waits;
    // Two keys for three waits: they pass the two hands, and the result finds none left.
    waits.attach(backend, "a b");
    EXPECT_FALSE(testing::runUntilWait(roundTally));
    ASSERT_EQ(waits.screens.size(), 3u);
    EXPECT_EQ(rowText(waits.screens[2], 18), "The Computer Wins!");
    // 95 + 11 = 106: the points are already in the total while the result is still waiting.
    EXPECT_EQ(gs.playerTotal, 106);
}

}  // namespace
}  // namespace skel
