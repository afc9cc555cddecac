#pragma once

#include <string>

#include "pc/keys.h"

namespace skel::typed_keys {

// The key texts that the pointer and the pad type, as the strings a key sink
// takes. A letter is typed as its capital; the game takes either case.
inline const std::string kEnter{keys::kEnter};
inline const std::string kSpace{keys::kSpace};
inline const std::string kLeft{keys::kLeft};
inline const std::string kRight{keys::kRight};

// The letters of the turn and of the quit question.
inline const std::string kDraw = "D";
inline const std::string kSound = "S";
inline const std::string kSetDelay = "P";
inline const std::string kHelp = "H";
inline const std::string kQuit = "Q";
inline const std::string kYes = "Y";
inline const std::string kNo = "N";

// The digit key of 0 to 9: a choice of the menu, an answer to the delay question.
inline std::string digitKey(int digit) {
    return std::string(1, static_cast<char>('0' + digit));
}

}  // namespace skel::typed_keys
