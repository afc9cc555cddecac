// Whole screens drawn with the real card art, compared pixel for pixel with
// the PNG files in tests/display/golden/. After a deliberate change of the
// drawing or of the art, rewrite them with
//
//     SKEL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R Golden
//
// and look at the new pictures before committing them (README.md here).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/card_face.h"
#include "display/hand.h"
#include "display/table.h"
#include "display/table_text.h"
#include "engine/game_flow.h"
#include "host/png_image.h"
#include "pc/services.h"
#include "state/game_state.h"
#include "tests/display/display_fixture.h"
#include "tests/display/golden_picture.h"

namespace skel {
namespace {

bool updatingGoldens() {
    const char* flag = std::getenv("SKEL_UPDATE_GOLDEN");
    return flag != nullptr && std::string(flag) == "1";
}

// Where a screen that differs from its golden is left for a look.
std::string actualPath(const std::string& name) {
    return std::string(SKEL_BINARY_DIR) + "/tests/display/" + name + ".actual.png";
}

bool writeScreen(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const Screen& screen = machine().screen();
    std::string error;
    bool ok = writeIndexedPng(path, Screen::kWidth, Screen::kHeight, screen.pixels(),
                              screen.palette(), error);
    if (!ok) ADD_FAILURE() << "cannot write " << path << ": " << error;
    return ok;
}

void expectScreenMatchesGolden(const std::string& name) {
    if (updatingGoldens()) {
        if (writeScreen(test::goldenPath(name))) {
            std::printf("rewrote %s\n", test::goldenPath(name).c_str());
        }
        return;
    }
    test::PngPicture golden;
    std::string error;
    if (!test::readIndexedPng(test::goldenPath(name), golden, error)) {
        ADD_FAILURE() << name << ": " << error << " (SKEL_UPDATE_GOLDEN=1 makes it)";
        return;
    }
    const Screen& screen = machine().screen();
    ASSERT_EQ(golden.width, Screen::kWidth) << name;
    ASSERT_EQ(golden.height, Screen::kHeight) << name;
    std::vector<std::uint32_t> palette(screen.palette().begin(), screen.palette().end());
    EXPECT_EQ(golden.palette, palette) << name << ": palette";
    std::vector<std::uint8_t> got = test::screenPixels();
    std::string differences = test::describeDifferences(golden.pixels, got);
    if (!differences.empty()) {
        writeScreen(actualPath(name));
        ADD_FAILURE() << name << ": " << differences << " (this screen: " << actualPath(name)
                      << ")";
    }
}

// The card tables as a new game builds them: eleven cards of suit 1 first.
void fillCardTables() {
    for (int k = 1; k <= kDeckSize; ++k) {
        gs.cardValue[static_cast<std::size_t>(k)] = (k - 1) % 11 + 1;
        gs.cardSuit[static_cast<std::size_t>(k)] = suitFromNumber((k - 1) / 11 + 1);
    }
}

int cardOf(int value, int suit) {
    return 11 * (suit - 1) + value;
}

void setHand(const std::vector<int>& cards) {
    for (std::size_t i = 0; i < cards.size(); ++i) gs.playerHand[i + 1] = cards[i];
    gs.playerCount = static_cast<int>(cards.size());
    gs.shownCount = gs.playerCount;
}

// The table as a round starts it.
void drawRoundTable(const std::vector<int>& hand) {
    clearScreen();
    setHand(hand);
    layOutRound();
    printStatus(Status::YourPlay);
}

class GoldenTest : public test::ArtDisplayTest {
  protected:
    void SetUp() override {
        test::ArtDisplayTest::SetUp();
        fillCardTables();
    }
};

TEST_F(GoldenTest, TableAtTheStartOfARound) {
    gs.topCard = cardOf(6, 3);
    gs.suitToMatch = Suit::Diamonds;
    gs.computerCount = 7;
    drawRoundTable({cardOf(2, 1), cardOf(7, 2), cardOf(11, 3), cardOf(5, 4), cardOf(8, 1),
                    cardOf(10, 2), cardOf(1, 3)});
    expectScreenMatchesGolden("table");
}

// Both rows in use, every suit and value among them; an eight on top with
// another suit to match.
TEST_F(GoldenTest, HandOfTwentyFiveCards) {
    std::vector<int> hand;
    hand.reserve(25);
    for (int i = 0; i < 25; ++i) hand.push_back((i * 17) % kDeckSize + 1);
    gs.topCard = cardOf(8, 4);
    gs.suitToMatch = Suit::Hearts;
    gs.computerCount = 3;
    drawRoundTable(hand);
    expectScreenMatchesGolden("hand25");
}

// The eleven cards of one suit side by side, six above and five below.
TEST_F(GoldenTest, EveryCardFaceOfEachSuit) {
    for (int suit = 1; suit <= 4; ++suit) {
        setGraphicsMode();
        for (int value = 1; value <= 11; ++value) {
            auto [x, y] = test::placeOnSuitSheet(value);
            drawCardFace(x, y, value, suitFromNumber(suit));
        }
        expectScreenMatchesGolden("suit" + std::to_string(suit));
    }
}

}  // namespace
}  // namespace skel
