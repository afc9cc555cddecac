/*
 * Keeps one table of what each prompt takes and answers two questions from it: which row belongs
 * to a prompt, and whether a prompt offers a given key text. The second question looks its row up
 * through the first, so both read the same data.
 */
#include "comforts/prompt_keys.h"

#include <algorithm>
#include <array>

#include "comforts/typed_keys.h"

namespace skel {
namespace {

using namespace typed_keys;

// Made at the first use, after the typed keys it is written with.
const std::array<PromptKeys, 10>& table() {
    static const std::array<PromptKeys, 10> rows = {{
        {Prompt::None, {}, false, false},
        {Prompt::Menu, {digitKey(1), digitKey(2), digitKey(3)}, false, false},
        {Prompt::Rules, {kSpace}, true, false},
        {Prompt::Help, {kSpace}, true, true},
        {Prompt::Turn,
         {kLeft, kEnter, kRight, kDraw, kSound, kSetDelay, kHelp, kQuit},
         false,
         true},
        {Prompt::Suit, {kLeft, kEnter, kRight}, false, true},
        {Prompt::Quit, {kYes, kNo}, false, true},
        {Prompt::Delay,
         {digitKey(1), digitKey(2), digitKey(3), digitKey(4), digitKey(5), digitKey(6), digitKey(7),
          digitKey(8), digitKey(9)},
         false,
         true},
        {Prompt::Continue, {kSpace}, true, true},
        {Prompt::AnotherRound, {kSpace, kQuit}, true, true},
    }};
    return rows;
}

}  // namespace

const PromptKeys& promptKeys(Prompt prompt) {
    for (const PromptKeys& row : table()) {
        if (row.prompt == prompt) return row;
    }
    // A prompt value with no row of its own gets the first row, the one for None, which offers no
    // keys.
    return table().front();
}

bool promptOffers(Prompt prompt, std::string_view key) {
    std::string capital(key);
    // Only a single letter is raised, so "q" finds "Q", while longer key texts are compared as
    // they stand.
    if (capital.size() == 1 && capital[0] >= 'a' && capital[0] <= 'z') {
        capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
    }
    const std::vector<std::string>& offered = promptKeys(prompt).offered;
    return std::find(offered.begin(), offered.end(), capital) != offered.end();
}

}  // namespace skel
