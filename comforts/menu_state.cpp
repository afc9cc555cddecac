/*
 * Takes the menu's state from the global game state and the current machine, puts it back there,
 * and turns it into text and back. The decoder reads the numbers in the order the encoder writes
 * them, so the two must change together.
 */
#include "comforts/menu_state.h"

#include <charconv>

#include "pc/machine.h"
#include "state/game_state.h"

namespace skel {
namespace {

// Takes one number and the blank after it off the front of text: "42 1" gives 42 and leaves "1".
// An empty word, a stray letter or a number too large for its type fails and leaves text as it
// was.
template <typename Number>
bool readNumber(std::string_view& text, Number& number) {
    std::size_t end = text.find(' ');
    std::string_view word = text.substr(0, end);
    auto [stop, fault] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (word.empty() || fault != std::errc() || stop != word.data() + word.size()) return false;
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return true;
}

}  // namespace

MenuState menuStateNow() {
    return MenuState{.random = machine().randomState(),
                     .soundOn = gs.soundOn,
                     .delaySetting = gs.delaySetting,
                     .passCount = gs.passCount,
                     .keepTurn = gs.keepTurn};
}

void restoreMenuState(const MenuState& state) {
    machine().seedRandom(state.random);
    gs.soundOn = state.soundOn;
    gs.delaySetting = state.delaySetting;
    gs.passCount = state.passCount;
    gs.keepTurn = state.keepTurn;
}

std::string encodeMenuState(const MenuState& state) {
    return std::to_string(state.random) + ' ' + (state.soundOn ? '1' : '0') + ' ' +
           std::to_string(state.delaySetting) + ' ' + std::to_string(state.passCount) + ' ' +
           std::to_string(state.keepTurn);
}

std::optional<MenuState> decodeMenuState(std::string_view text) {
    MenuState state;
    int sound = 0;
    // The reads run left to right and stop at the first failure; a sixth number left over is
    // refused too.
    if (!readNumber(text, state.random) || !readNumber(text, sound) ||
        !readNumber(text, state.delaySetting) || !readNumber(text, state.passCount) ||
        !readNumber(text, state.keepTurn) || !text.empty() || (sound != 0 && sound != 1) ||
        state.delaySetting < 0 || state.passCount < 0) {
        return std::nullopt;
    }
    state.soundOn = sound == 1;
    return state;
}

}  // namespace skel
