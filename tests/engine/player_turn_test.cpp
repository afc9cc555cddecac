// The player's turn on small fixed hands: laying and refusing cards, the
// suit choice after an eight, drawing and passing, the cursor's ring and the
// keys that leave the turn alone.

#include "engine/player_turn.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"
#include "tests/support/case_name.h"

namespace skel {
namespace {

using enum Suit;
using testing::Layout;
using testing::Tones;

// Tones are expected in the order played, as pairs of frequency and ticks: a refused card gives
// 750 for 5 ticks, then 500 for 10. Cases with the sound off expect an empty list instead.
const Tones kRefusal = {{750, 5}, {500, 10}};
const Tones kPlayerOut = {{500, 5}, {750, 10}, {500, 5}, {750, 10}};

// Joins the two status rows with a slash, so one comparison covers both. The blanks are kept: the
// expected text needs its padding, as in "YOUR" with four blanks to fill the 8 cells of row 19.
std::string statusShown() {
    return testing::screenAt(19, 27, 8) + "/" + testing::screenAt(20, 27, 9);
}

// Both corners belong to the area, so (1, 9) to (41, 60) gives 41 * 52 values, row by row from the
// top.
std::vector<unsigned char> pixelsOf(int x1, int y1, int x2, int y2) {
    std::vector<unsigned char> area;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x)
            area.push_back(static_cast<unsigned char>(machine().screen().pixel(x, y)));
    }
    return area;
}

// Whether an area shows what the drawing operation would draw there now.
template <typename Draw>
bool showsWhatIsDrawn(int x1, int y1, int x2, int y2, Draw draw) {
    // The copy has to be taken before draw() runs, because drawing goes onto the same screen. If
    // the turn left stale pixels in the area, draw() changes them and the two copies differ. The
    // fresh drawing stays on the screen afterwards, and a change outside the area goes unnoticed.
    std::vector<unsigned char> before = pixelsOf(x1, y1, x2, y2);
    draw();
    return pixelsOf(x1, y1, x2, y2) == before;
}

// Twenty cards, none matching a top card of 5 of spades except the one at
// position 19.
std::vector<CardFace> longHand() {
    // The order matters: 7 hearts, 7 diamonds and 4 clubs make 18 cards, which fill the first row,
    // so the 7 of spades at position 19 opens the second. A 5, an 8 or another spade among them
    // would be a second playable card.
    std::vector<CardFace> hand;
    for (int value : {2, 3, 4, 6, 7, 9, 10}) hand.push_back({value, Hearts});
    for (int value : {2, 3, 4, 6, 7, 9, 10}) hand.push_back({value, Diamonds});
    for (int value : {2, 3, 4, 6}) hand.push_back({value, Clubs});
    hand.push_back({7, Spades});
    hand.push_back({7, Clubs});
    return hand;
}

// The defaults describe the plain outcome: the card is laid, the turn ends, nobody goes out, row
// 25 is blank and no tone sounds. A case names only what differs, and its designated initializers
// must follow the order of the fields here.
struct LayCase {
    std::string name{};
    Layout table{};
    std::string keys{};
    bool sound = true;
    // Starts at 1 rather than 0, so that the return to 0 when a card is laid can be told from a
    // count nobody touched.
    int passCountBefore = 1;
    bool turnEnds = true;
    CardFace topAfter{};
    Suit suitAfter = None;
    std::vector<CardFace> handAfter{};
    int passCountAfter = 0;
    Side wentOut = Side::None;
    int keepTurn = 0;
    std::string message{};
    Tones tones{};

    // GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
    // instead of dumping the bytes of the struct.
    friend void PrintTo(const LayCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<LayCase> layCases() {
    std::vector<LayCase> cases;
    // The first Enter lays the eight and the second answers the suit choice without a step, which
    // keeps the eight's own suit, diamonds.
    cases.push_back(
        {.name = "an eight is accepted over any card",
         .table = {.player = {{3, Hearts}, {8, Diamonds}, {4, Clubs}}, .top = {5, Spades}},
         .keys = "Right Enter Enter",
         .topAfter = {8, Diamonds},
         .suitAfter = Diamonds,
         .handAfter = {{3, Hearts}, {4, Clubs}}});
    // The 5 of hearts is neither a spade nor a diamond, so only its value can get it accepted. The
    // suit to match then changes from diamonds to the hearts of the card laid.
    cases.push_back({.name = "the top card's value is accepted though an eight set another suit",
                     .table = {.player = {{2, Spades}, {5, Hearts}},
                               .top = {5, Spades},
                               .suitToMatch = Diamonds},
                     .keys = "Right Enter",
                     .topAfter = {5, Hearts},
                     .suitAfter = Hearts,
                     .handAfter = {{2, Spades}}});
    // With no suitToMatch in the layout, the top card's own suit counts, here spades. The 2 shares
    // no value with the 5, so the suit alone decides.
    cases.push_back({.name = "the suit to match is accepted",
                     .table = {.player = {{9, Clubs}, {2, Spades}}, .top = {5, Spades}},
                     .keys = "Right Enter",
                     .topAfter = {2, Spades},
                     .suitAfter = Spades,
                     .handAfter = {{9, Clubs}}});
    // The 2 of diamonds shares nothing with the eight of spades itself; it goes down only because
    // the suit named is diamonds.
    cases.push_back({.name = "the suit set by an eight is accepted",
                     .table = {.player = {{9, Clubs}, {2, Diamonds}},
                               .top = {8, Spades},
                               .suitToMatch = Diamonds},
                     .keys = "Right Enter",
                     .topAfter = {2, Diamonds},
                     .suitAfter = Diamonds,
                     .handAfter = {{9, Clubs}}});
    // The sound setting may change the tones only: the message, the hand and the counts are
    // expected to be the same in both runs. The suffix keeps the names of the two runs apart, as
    // GoogleTest needs unique names within a suite.
    for (bool sound : {true, false}) {
        std::string soundName = sound ? " (sound on)" : " (sound off)";
        // The 2 of spades would fit the 5 of spades, but diamonds is the suit in force. After a
        // refusal the turn goes on waiting, keepTurn is 1, and passCount stays at 1 because
        // nothing was laid.
        cases.push_back(
            {.name = "the top card's own suit is refused after an eight changed it" + soundName,
             .table = {.player = {{2, Spades}, {9, Clubs}},
                       .top = {5, Spades},
                       .suitToMatch = Diamonds},
             .keys = "Enter",
             .sound = sound,
             .turnEnds = false,
             .topAfter = {5, Spades},
             .suitAfter = Diamonds,
             .handAfter = {{2, Spades}, {9, Clubs}},
             .passCountAfter = 1,
             .keepTurn = 1,
             .message = "Invalid card to lay down",
             .tones = sound ? kRefusal : Tones{}});
        cases.push_back({.name = "the last card laid by a match" + soundName,
                         .table = {.player = {{5, Diamonds}}, .top = {5, Spades}},
                         .keys = "Enter",
                         .sound = sound,
                         .topAfter = {5, Diamonds},
                         .suitAfter = Diamonds,
                         .handAfter = {},
                         .wentOut = Side::Player,
                         .message = "You are out of cards!",
                         .tones = sound ? kPlayerOut : Tones{}});
    }
    // Here the sound starts on and the key typed within the turn turns it off. The refusal's
    // message must replace whatever row 25 held before.
    cases.push_back({.name = "the sound key silences the refusal",
                     .table = {.player = {{2, Hearts}}, .top = {5, Spades}},
                     .keys = "s Enter",
                     .turnEnds = false,
                     .topAfter = {5, Spades},
                     .suitAfter = Spades,
                     .handAfter = {{2, Hearts}},
                     .passCountAfter = 1,
                     .keepTurn = 1,
                     .message = "Invalid card to lay down"});
    // There is a single Enter: if the suit choice opened, the turn would wait for a key that never
    // comes and would not return. Unlike a last card laid by a match, this one leaves passCount at
    // 1.
    cases.push_back({.name = "an eight as the last card: no suit choice, its own suit",
                     .table = {.player = {{8, Hearts}}, .top = {5, Spades}},
                     .keys = "Enter",
                     .topAfter = {8, Hearts},
                     .suitAfter = Hearts,
                     .handAfter = {},
                     .passCountAfter = 1,
                     .wentOut = Side::Player,
                     .message = "You are out of cards!",
                     .tones = kPlayerOut});
    cases.push_back(
        {.name = "the last position of the hand",
         .table = {.player = {{2, Hearts}, {3, Diamonds}, {9, Spades}}, .top = {5, Spades}},
         .keys = "Right Right Enter",
         .topAfter = {9, Spades},
         .suitAfter = Spades,
         .handAfter = {{2, Hearts}, {3, Diamonds}}});
    {
        // Position 19 counts from 1, so the 7 of spades is at index 18.
        std::vector<CardFace> after = longHand();
        after.erase(after.begin() + 18);
        // From position 1, the first Left wraps to 20 and the second reaches 19, the 7 of spades.
        cases.push_back({.name = "the first card of the second row",
                         .table = {.player = longHand(), .top = {5, Spades}},
                         .keys = "Left Left Enter",
                         .topAfter = {7, Spades},
                         .suitAfter = Spades,
                         .handAfter = after});
    }
    // The empty message expected at the end shows that laying a card clears the refusal's text
    // from row 25. The refusal's tones are the only ones, since laying a card is silent while
    // others remain in the hand.
    cases.push_back(
        {.name = "a refused card, then a matching one",
         .table = {.player = {{2, Hearts}, {5, Clubs}, {3, Diamonds}}, .top = {5, Spades}},
         .keys = "Enter Right Enter",
         .topAfter = {5, Clubs},
         .suitAfter = Clubs,
         .handAfter = {{2, Hearts}, {3, Diamonds}},
         .tones = kRefusal});
    return cases;
}

class PlayerLays : public ::testing::TestWithParam<LayCase> {};

// Runs one player's turn per case from a fixed table, then compares the state, row 25, the tones
// and the pixels with what the case expects.
TEST_P(PlayerLays, OnlyMatchingCards) {
    const LayCase& c = GetParam();
    testing::FakeBackend& backend = testing::installTestMachine();
    testing::setTable(c.table);
    gs.passCount = c.passCountBefore;
    gs.soundOn = c.sound;
    // Puts a text on row 25 beforehand, so a case that expects an empty message proves that the
    // turn cleared the row.
    locate(25, 1);
    printText("Sound On", false);
    backend.bursts = testing::burstsOf(c.keys);

    // True when the turn returned by itself, false when it was still waiting for a key after the
    // typed ones ran out.
    bool returned = testing::runUntilWait(playerTurn);

    EXPECT_EQ(returned, c.turnEnds);
    // Keys left over mean that the turn ended too early, for instance before the Enter meant for
    // the suit choice.
    EXPECT_TRUE(backend.bursts.empty()) << "keys left over";
    EXPECT_EQ(testing::faceOf(gs.topCard), c.topAfter);
    EXPECT_EQ(gs.suitToMatch, c.suitAfter);
    EXPECT_EQ(testing::facesOf(gs.playerHand, gs.playerCount), c.handAfter);
    EXPECT_EQ(gs.passCount, c.passCountAfter);
    EXPECT_EQ(gs.wentOut, c.wentOut);
    EXPECT_EQ(gs.keepTurn, c.keepTurn);
    EXPECT_EQ(testing::screenRow(25), c.message);
    EXPECT_EQ(testing::takeTones(), c.tones);
    // None of these layouts has a pile, so the count must still be 0 after the turn.
    EXPECT_EQ(gs.deckTop, 0);
    // Checked only when the player went out, since otherwise another card takes the first place in
    // the hand. The area must be entirely colour 0.
    if (c.wentOut == Side::Player) {
        EXPECT_EQ(pixelsOf(1, 9, 41, 60), std::vector<unsigned char>(41 * 52, 0))
            << "the last card still shows in the hand";
    }
    // These two checks draw on the screen, so they come after the checks that read it as the turn
    // left it.
    EXPECT_TRUE(showsWhatIsDrawn(49, 129, 88, 177, drawTopCard)) << "top card not redrawn";
    EXPECT_TRUE(showsWhatIsDrawn(145, 143, 164, 167, drawSuitBox)) << "suit box not redrawn";
}

INSTANTIATE_TEST_SUITE_P(PlayerTurn, PlayerLays, ::testing::ValuesIn(layCases()),
                         testing::CaseNamed{});

// The cases fix the ring as spades, hearts, diamonds, clubs and back to spades. From hearts, "6 6
// 6 4" goes through diamonds, clubs and spades, then one step back to clubs.
TEST(PlayerTurn, SuitChoiceStepsRoundTheFourSuits) {
    struct Case {
        std::string name;
        Suit eightSuit;
        std::string keys;  // after the Enter that lays the eight
        Suit expected;
    };
    const Case cases[] = {
        {"Enter keeps the eight's own suit", Diamonds, "Enter", Diamonds},
        {"left from spades goes to clubs", Spades, "Left Enter", Clubs},
        {"right from clubs goes to spades", Clubs, "Right Enter", Spades},
        {"the digit keys step too", Hearts, "6 6 6 4 Enter", Clubs},
        {"four steps come back to the start", Hearts, "Right Right Right Right Enter", Hearts},
        {"the turn's other keys do nothing here", Hearts, "d D s q Q h p x Up Space Right Enter",
         Diamonds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeBackend& backend = testing::installTestMachine();
        // The second card keeps the hand from running out, without which no suit would be asked
        // for. The top card's suit differs from the eight's, so a choice that started from the
        // wrong one would show. The pile's one card would betray a draw.
        testing::setTable({.player = {{8, c.eightSuit}, {3, Diamonds}},
                           .top = {5, c.eightSuit == Spades ? Hearts : Spades},
                           .pile = {{9, Clubs}}});
        // Taken before the turn starts, hence without its cursor. Equal pixels during the choice
        // mean that the cursor is gone and the hand looks as it did before the eight was played.
        const std::vector<unsigned char> handArea = pixelsOf(0, 0, 319, 118);
        std::string statusWhileChoosing;
        bool handAsBefore = false;
        // This queued Enter lays the eight and is used up first, so keySource is first asked at
        // the first wait of the suit choice.
        backend.bursts.push_back({testing::keyText("Enter")});
        std::deque<std::vector<std::string>> choiceKeys = testing::burstsOf(c.keys);
        std::vector<std::string> lastKeysWhileWaiting;
        backend.keySource = [&]() -> std::optional<std::vector<std::string>> {
            if (lastKeysWhileWaiting.empty()) {
                // The first wait of the choice: its labels, and no cursor on the hand.
                statusWhileChoosing = statusShown();
                handAsBefore = pixelsOf(0, 0, 319, 118) == handArea;
            }
            lastKeysWhileWaiting.push_back(gs.lastKey);
            // Without a further key the run stops at this wait and runUntilWait gives false, so a
            // choice that ignored its Enter fails the assertion below.
            if (choiceKeys.empty()) return std::nullopt;
            std::vector<std::string> burst = choiceKeys.front();
            choiceKeys.pop_front();
            return burst;
        };

        ASSERT_TRUE(testing::runUntilWait(playerTurn));

        EXPECT_EQ(statusWhileChoosing, "CHANGE  /SUIT     ");
        // There is one entry for each burst, so the comparison also checks that the choice waited
        // exactly as often as keys were typed.
        EXPECT_EQ(lastKeysWhileWaiting,
                  std::vector<std::string>(testing::burstsOf(c.keys).size(), ""))
            << "lastKey keeps an earlier key while the next one is awaited";
        EXPECT_TRUE(handAsBefore) << "the hand cursor shows during the suit choice";
        EXPECT_EQ(gs.suitToMatch, c.expected);
        EXPECT_EQ(testing::faceOf(gs.topCard), (CardFace{8, c.eightSuit}));
        EXPECT_EQ(testing::facesOf(gs.playerHand, gs.playerCount),
                  (std::vector<CardFace>{{3, Diamonds}}));
        EXPECT_EQ(gs.passCount, 0);
        EXPECT_EQ(gs.keepTurn, 0);
        // This and the two checks below show that s, d and q did nothing during the choice: the
        // sound is still on, the pile keeps its card and lastKey holds the Enter, not the Q of a
        // quit.
        EXPECT_TRUE(gs.soundOn);
        EXPECT_EQ(gs.deckTop, 1);
        EXPECT_EQ(gs.lastKey, testing::keyText("Enter"));
        EXPECT_TRUE(showsWhatIsDrawn(145, 143, 164, 167, drawSuitBox))
            << "the box does not show the chosen suit";
        EXPECT_TRUE(showsWhatIsDrawn(49, 129, 88, 177, drawTopCard))
            << "the top card does not show the eight";
    }
}

// A draw appends the pile's next card to the hand, sets passCount to 0 and keeps the turn going.
// The same key on an empty pile is a pass, which adds one to passCount and ends the turn.
TEST(PlayerTurn, DrawTakesOneCardPerKeyAndPassesOnlyWithAnEmptyPile) {
    struct Case {
        std::string name;
        std::vector<CardFace> pile;
        std::string keys;
        int passCountBefore;
        bool turnEnds;
        std::vector<CardFace> handAfter;
        int passCountAfter;
        int keepTurn;
        std::string status;
        std::string message;
        int pauses;
    };
    // The 5 of hearts matches the top card's value, so the player could lay a card in each case;
    // neither a draw nor a pass depends on being unable to play.
    const std::vector<CardFace> hand = {{5, Hearts}, {3, Diamonds}};
    // In the last case passCount goes from 1 to 0 with the draw and back to 1 with the pass, while
    // a pass without a draw takes it from 1 to 2. The text on row 25 survives a draw but not a
    // pass.
    const Case cases[] = {
        {"d draws one card and the turn goes on",
         {{9, Clubs}, {10, Clubs}},
         "Right d",
         1,
         false,
         {{5, Hearts}, {3, Diamonds}, {9, Clubs}},
         0,
         1,
         "YOUR    /PLAY     ",
         "Sound On",
         0},
        {"D draws as well",
         {{9, Clubs}, {10, Clubs}},
         "D",
         1,
         false,
         {{5, Hearts}, {3, Diamonds}, {9, Clubs}},
         0,
         1,
         "YOUR    /PLAY     ",
         "Sound On",
         0},
        {"two keys draw two cards",
         {{9, Clubs}, {10, Clubs}},
         "d Right d",
         0,
         false,
         {{5, Hearts}, {3, Diamonds}, {9, Clubs}, {10, Clubs}},
         0,
         1,
         "YOUR    /PLAY     ",
         "Sound On",
         0},
        {"the pile's last card",
         {{9, Clubs}},
         "d",
         1,
         false,
         {{5, Hearts}, {3, Diamonds}, {9, Clubs}},
         0,
         1,
         "YOUR    /PLAY     ",
         "Sound On",
         0},
        {"an empty pile: a pass despite a playable card",
         {},
         "Right d",
         0,
         true,
         hand,
         1,
         0,
         "PILE    /EXHAUSTED",
         "You pass...",
         1},
        {"a pass after a pass",
         {},
         "d",
         1,
         true,
         hand,
         2,
         0,
         "PILE    /EXHAUSTED",
         "You pass...",
         1},
        {"drawing the last card, then a pass",
         {{9, Clubs}},
         "d d",
         1,
         true,
         {{5, Hearts}, {3, Diamonds}, {9, Clubs}},
         1,
         0,
         "PILE    /EXHAUSTED",
         "You pass...",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeBackend& backend = testing::installTestMachine();
        testing::setTable({.player = hand, .top = {5, Spades}, .pile = c.pile});
        gs.passCount = c.passCountBefore;
        locate(25, 1);
        printText("Sound On", false);
        backend.recordPauses = true;
        backend.bursts = testing::burstsOf(c.keys);
        // Worked out before the run, which uses up the bursts. The cursor starts at x 5 and moves
        // 16 per Right: "d Right d" ends at 21. This holds only while no case moves past the last
        // card.
        const int cursorX = [&] {
            int x = 5;
            for (const auto& burst : backend.bursts) {
                if (burst.front() == testing::keyText("Right")) x += 16;
            }
            return x;
        }();
        const int pileBefore = gs.deckTop;

        EXPECT_EQ(testing::runUntilWait(playerTurn), c.turnEnds);

        EXPECT_EQ(testing::facesOf(gs.playerHand, gs.playerCount), c.handAfter);
        // The hand's growth gives the number of draws: 4 cards after 2 means two draws, and the
        // pile must have shrunk by as many.
        const int drawn = static_cast<int>(c.handAfter.size() - hand.size());
        EXPECT_EQ(gs.deckTop, pileBefore - drawn);
        EXPECT_EQ(gs.shownCount, gs.playerCount);
        EXPECT_EQ(gs.passCount, c.passCountAfter);
        EXPECT_EQ(gs.keepTurn, c.keepTurn);
        EXPECT_EQ(gs.cursorX, cursorX) << "a draw moved the cursor";
        EXPECT_EQ(gs.cursorY, 49);
        EXPECT_EQ(statusShown(), c.status);
        EXPECT_EQ(testing::screenRow(25), c.message);
        EXPECT_EQ(static_cast<int>(backend.pauses.size()), c.pauses);
        EXPECT_EQ(testing::takeTones(), Tones{});
        EXPECT_EQ(testing::faceOf(gs.topCard), (CardFace{5, Spades}));
    }
}

// With no pile in the layout, the first d is already a pass. Its one pause must last the delay
// setting times the step length.
TEST(PlayerTurn, APassPausesForTheDelaySetting) {
    for (int delay : {500, 2000, 4500}) {
        testing::FakeBackend& backend = testing::installTestMachine();
        testing::setTable({.player = {{5, Hearts}}, .top = {5, Spades}});
        gs.delaySetting = delay;
        backend.recordPauses = true;
        backend.bursts = testing::burstsOf("d");
        ASSERT_TRUE(testing::runUntilWait(playerTurn)) << "delay " << delay;
        ASSERT_EQ(backend.pauses.size(), 1u) << "delay " << delay;
        EXPECT_DOUBLE_EQ(backend.pauses[0].durationMs, delay * kPauseStepMs) << "delay " << delay;
        // The recorded screen is the one at the moment of the pause, so the message has to be up
        // before the wait begins. Index 24 is row 25.
        EXPECT_EQ(testing::rtrim(backend.pauses[0].screen[24]), "You pass...") << "delay " << delay;
    }
}

// The count is the size of the hand, at most the 20 cards of longHand(); expected is the position
// under the cursor, counted from 1.
struct RingCase {
    std::string name;
    int count;
    std::string keys;
    int expected;

    friend void PrintTo(const RingCase& c, std::ostream* out) { *out << c.name; }
};

// A blank follows each key, the last one too: two times "Right" gives "Right Right ".
std::string repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key + " ";
    return keys;
}

// The first row holds 18 cards. Eighteen times Right from position 1 reaches 19 in a hand of 20,
// but wraps to 1 in a hand of 18. Three times Left in a hand of 20 goes through 20 and 19 to 18.
const RingCase kRingCases[] = {
    {"left from the first card goes to the last", 5, "Left", 5},
    {"the digit 4 moves left", 5, "4", 5},
    {"the digit 6 moves right", 5, "6", 2},
    {"right from the last card goes to the first", 5, repeat("Right", 5), 1},
    {"a single card keeps the cursor, left", 1, "Left", 1},
    {"a single card keeps the cursor, right", 1, "Right 6", 1},
    {"left from the first card to the second row's last", 20, "Left", 20},
    {"left from the second row's first card to the first row's last", 20, "Left Left Left", 18},
    {"right from the first row's last card to the second row", 20, repeat("Right", 18), 19},
    {"right past a full first row wraps", 18, repeat("Right", 18), 1},
    {"right from the second row's last card wraps", 19, repeat("Right", 19), 1},
    {"keys the turn does not know leave the cursor", 5, "Right x Up Down Tab Home F1 Space 5", 2},
};

class CursorRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(CursorRing, RunsRoundTheHand) {
    const RingCase& c = GetParam();
    testing::FakeBackend& backend = testing::installTestMachine();
    std::vector<CardFace> hand = longHand();
    // Cutting from the end keeps the rows as they were: 18 cards fill the first row exactly, and
    // 19 add the one that starts the second.
    hand.resize(static_cast<std::size_t>(c.count));
    testing::setTable(
        {.player = hand, .top = {11, Spades}, .suitToMatch = Spades, .pile = {{1, Spades}}});
    backend.bursts = testing::burstsOf(c.keys);
    // Moving the cursor never ends the turn in these cases; the run stops because the keys run
    // out.
    ASSERT_FALSE(testing::runUntilWait(playerTurn));
    EXPECT_EQ(handPositionUnderCursor(gs.cursorX, gs.cursorY), c.expected);
    EXPECT_EQ(gs.playerCount, c.count);
    // The pile's one card must still be there, and keepTurn must still be 0, where a draw or a
    // refused card would have set it to 1.
    EXPECT_EQ(gs.deckTop, 1);
    EXPECT_EQ(gs.keepTurn, 0);
    EXPECT_EQ(testing::screenRow(25), "");
}

INSTANTIATE_TEST_SUITE_P(PlayerTurn, CursorRing, ::testing::ValuesIn(kRingCases),
                         testing::CaseNamed{});

TEST(PlayerTurn, QuitEndsTheTurnOnlyWhenConfirmed) {
    struct Case {
        std::string name;
        std::string keys;
        bool turnEnds;
    };
    // Each case first moves to the second card, so that a question that put the cursor back to the
    // start would show. In the last one, x and Enter leave the question open until n answers it.
    const Case cases[] = {
        {"q answered no", "Right q n", false},
        {"Q answered N", "Right Q N", false},
        {"q answered yes", "Right q y", true},
        {"Q answered Y", "Right Q Y", true},
        {"other answers are not taken", "Right q x Enter n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeBackend& backend = testing::installTestMachine();
        testing::setTable({.player = {{2, Hearts}, {3, Diamonds}, {4, Clubs}},
                           .top = {5, Spades},
                           .pile = {{9, Clubs}}});
        backend.bursts = testing::burstsOf(c.keys);
        EXPECT_EQ(testing::runUntilWait(playerTurn), c.turnEnds);
        EXPECT_TRUE(backend.bursts.empty());
        // A confirmed quit leaves a capital Q in lastKey, whichever case was typed, and a refused
        // one must not, because playGame's own test finds Q there exactly when the game was left.
        EXPECT_EQ(gs.lastKey == "Q", c.turnEnds) << "lastKey " << gs.lastKey;
        EXPECT_EQ(handPositionUnderCursor(gs.cursorX, gs.cursorY), 2);
        EXPECT_EQ(gs.playerCount, 3);
        EXPECT_EQ(gs.deckTop, 1);
    }
}

}  // namespace
}  // namespace skel
