#pragma once

// Names for the cases of a table run as a parameterized test: the case's own
// words, every character other than a letter or a digit made '_', so that a
// failure names the row of the table it comes from.

#include <cctype>
#include <string>
#include <string_view>

namespace skel::testing {

inline std::string caseName(std::string_view words) {
    std::string name;
    for (char c : words) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases with a name.
struct CaseNamed {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace skel::testing
