#include "display/table_text.h"

#include <array>

#include "pc/services.h"

namespace skel {
namespace {

// Every first word is 8 characters and every second 9, so each pair covers
// the one before.
struct StatusWords {
    std::string_view first;
    std::string_view second;
};

// By Status.
constexpr std::array<StatusWords, 6> kStatusWords = {{
    {"YOUR    ", "PLAY     "},
    {"COMPUTER", "TURN     "},
    {"COMPUTER", "DRAW     "},
    {"PILE    ", "EXHAUSTED"},
    {"CHANGE  ", "SUIT     "},
    {"SUIT    ", "CHANGE   "},
}};

}  // namespace

void printStatus(Status status) {
    const StatusWords& words = kStatusWords.at(static_cast<std::size_t>(status));
    locate(19, 27);
    printText(words.first, true);
    locate(20, 27);
    printText(words.second, true);
}

void printMessageLine(std::string_view text) {
    locate(25, 1);
    printText(text, false);
}

}  // namespace skel
