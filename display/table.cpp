#include "display/table.h"

#include <string_view>

#include "display/card_face.h"
#include "display/glyph_data.h"
#include "pc/colours.h"
#include "pc/services.h"
#include "state/game_state.h"

namespace skel {
namespace {

constexpr int kSuitBoxLeft = 145;
constexpr int kSuitBoxTop = 143;
constexpr int kSuitBoxRight = 164;
constexpr int kSuitBoxBottom = 167;

void printAt(int row, int column, std::string_view text, bool endLine) {
    locate(row, column);
    printText(text, endLine);
}

}  // namespace

// The title's blank cells at both ends cut the top band, so the band reads as
// two lines running out from " YOUR HAND ".
void drawTableFrame() {
    setGraphicsMode();
    drawBox(1, 1, 319, 4, graphics_colour::kMagenta);
    printAt(1, 15, " YOUR HAND ", true);
    drawLine(1, 119, 319, 119, graphics_colour::kWhite);
    printAt(19, 4, "TOP", true);
    printAt(20, 3, "CARD", true);
    printAt(19, 14, "SUIT", true);
    printAt(20, 15, "TO", true);
    printAt(21, 14, "MATCH", true);
    printAt(kQuitWordOnTable, false);
}

void drawTopCard() {
    drawCardFace(49, 129, gs.cardValue[static_cast<std::size_t>(gs.topCard)],
                 gs.cardSuit[static_cast<std::size_t>(gs.topCard)]);
}

// The whole box is painted white again first, so no trace of the former
// suit's image survives around a smaller one.
void drawSuitBox() {
    fillBox(kSuitBoxLeft, kSuitBoxTop, kSuitBoxRight, kSuitBoxBottom, graphics_colour::kWhite);
    putImage(148, 148, suitImage(gs.suitToMatch), PutMode::Copy);
}

bool inSuitBox(int x, int y) {
    return x >= kSuitBoxLeft && x <= kSuitBoxRight && y >= kSuitBoxTop && y <= kSuitBoxBottom;
}

}  // namespace skel
