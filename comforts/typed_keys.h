#pragma once

#include <string>

#include "pc/keys.h"

namespace skel::typed_keys {

// The key texts that the pointer and the pad type most, as the strings a
// key sink takes.
inline const std::string kEnter{keys::kEnter};
inline const std::string kSpace{keys::kSpace};
inline const std::string kLeft{keys::kLeft};
inline const std::string kRight{keys::kRight};

}  // namespace skel::typed_keys
