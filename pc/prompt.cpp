/*
 * Turns prompts into names and back; the reverse lookup compares against the switch's own strings,
 * so each spelling is kept in one place.
 */
#include "pc/prompt.h"

#include <initializer_list>

namespace skel {

std::string_view promptName(Prompt prompt) {
    switch (prompt) {
        case Prompt::None:
            return "";
        case Prompt::Menu:
            return "menu";
        case Prompt::Rules:
            return "rules";
        case Prompt::Help:
            return "help";
        case Prompt::Turn:
            return "turn";
        case Prompt::Suit:
            return "suit";
        case Prompt::Quit:
            return "quit";
        case Prompt::Delay:
            return "delay";
        case Prompt::Continue:
            return "continue";
        case Prompt::AnotherRound:
            return "another-round";
    }
    // Reached only when the value matches no case above.
    return "";
}

std::optional<Prompt> promptFromName(std::string_view name) {
    // None is left out, so an empty name gives nullopt; a new prompt missing from this list would
    // never be found by name.
    for (Prompt prompt : {Prompt::Menu, Prompt::Rules, Prompt::Help, Prompt::Turn, Prompt::Suit,
                          Prompt::Quit, Prompt::Delay, Prompt::Continue, Prompt::AnotherRound}) {
        if (promptName(prompt) == name) return prompt;
    }
    return std::nullopt;
}

}  // namespace skel
