#pragma once

#include <string>

#include "pc/key_script.h"

namespace skel::typed_keys {

// The key texts that the pointer and the pad type most, as the strings a
// key sink takes.
inline const std::string kEnter = "\r";
inline const std::string kSpace = " ";
inline const std::string kLeft{kLeftArrowKey};
inline const std::string kRight{kRightArrowKey};

}  // namespace skel::typed_keys
