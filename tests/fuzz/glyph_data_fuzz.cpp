// Feeds arbitrary bytes to the data-file loader as the game's glyph data
// file and, when they load, draws everything the game draws from them: every
// value glyph and pip of every card at the places the game uses and at the
// screen's edges, and the four suit images with whatever their headers claim.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "display/card_face.h"
#include "display/glyph_data.h"
#include "display/table.h"
#include "host/headless/headless_backend.h"
#include "pc/machine.h"
#include "pc/memory_image.h"
#include "pc/services.h"
#include "state/game_state.h"
#include "tests/support/headless_machine.h"

namespace {

// A folder of its own in memory where each input is written as the file.
const std::string& dataFile() {
    static const std::string path = [] {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        pattern += "/skel-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        skel::testing::TestMachine().startingAt(0).readingDataFrom(pattern).install();
        return pattern + "/pirnel.DAT";
    }();
    return path;
}

void setHeader(std::span<std::uint8_t> image, int widthBits, int height) {
    image[0] = static_cast<std::uint8_t>(widthBits);
    image[1] = 0;
    image[2] = static_cast<std::uint8_t>(height);
    image[3] = 0;
}

void drawEverything() {
    using namespace skel;
    setHeader(gs.valueImageTop, 16, 8);
    setHeader(gs.valueImageBottom, 16, 8);
    setHeader(gs.pipImageUpright, 14, 7);
    setHeader(gs.pipImageInverted, 14, 7);
    setGraphicsMode();
    drawTableFrame();
    // Where the game puts cards, and across the edges of the screen.
    const int places[][2] = {{49, 129}, {-20, -30}, {300, 180}};
    for (Suit suit : {Suit::Spades, Suit::Hearts, Suit::Diamonds, Suit::Clubs}) {
        for (int value = 1; value <= 11; ++value) {
            for (const auto& place : places) drawCardFace(place[0], place[1], value, suit);
        }
        gs.suitToMatch = suit;
        drawSuitBox();
        putImage(-3, -3, suitImage(suit), PutMode::Copy);
        putImage(310, 190, suitImage(suit), PutMode::Xor);
    }
    for (std::uint8_t pixel : machine().screen().pixels()) {
        if (pixel > 3) std::abort();  // graphics mode has four colours
    }
    if (machine().screen().asText().size() != 25) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = dataFile();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
    skel::resetGameState();
    std::string error = skel::readMemoryImage(path, skel::gs.glyphData);
    if (error.empty()) {
        drawEverything();
    } else if (error.find('\n') != std::string::npos) {
        std::abort();  // the reason must fit its one line
    }
    return 0;
}
