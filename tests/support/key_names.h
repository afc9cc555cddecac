#pragma once

// Key texts written back as a key script, for tests that compare the keys a
// mapping gives with the script a player would type.

#include <string>
#include <vector>

#include "pc/key_script.h"

namespace skel::testing {

inline std::string scriptOf(const std::vector<std::string>& keys) {
    std::string script;
    for (const std::string& key : keys)
        script += (script.empty() ? "" : " ") + keyNameFromText(key);
    return script;
}

}  // namespace skel::testing
