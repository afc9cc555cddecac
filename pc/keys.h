#pragma once

#include <array>
#include <string_view>

namespace skel::keys {

// The keys of the PC keyboard the game and its key scripts know, each as the
// text it leaves in the keyboard buffer: a character, or for an extended key
// a zero byte and then the key's scan code. Every part of the program that
// turns a host's key into a PC key, or reads one, names it from here.

// The two bytes of an extended key, kept so that its text can point at them.
template <int ScanCode>
inline constexpr char kExtendedBytes[2] = {'\0', static_cast<char>(ScanCode)};

template <int ScanCode>
inline constexpr std::string_view kExtended{kExtendedBytes<ScanCode>, 2};

inline constexpr std::string_view kEnter{"\r"};
inline constexpr std::string_view kEsc{"\x1b"};
inline constexpr std::string_view kSpace{" "};
inline constexpr std::string_view kTab{"\t"};
inline constexpr std::string_view kBackspace{"\b"};

inline constexpr std::string_view kHome = kExtended<71>;
inline constexpr std::string_view kUp = kExtended<72>;
inline constexpr std::string_view kPgUp = kExtended<73>;
inline constexpr std::string_view kLeft = kExtended<75>;
inline constexpr std::string_view kRight = kExtended<77>;
inline constexpr std::string_view kEnd = kExtended<79>;
inline constexpr std::string_view kDown = kExtended<80>;
inline constexpr std::string_view kPgDn = kExtended<81>;
inline constexpr std::string_view kIns = kExtended<82>;
inline constexpr std::string_view kDel = kExtended<83>;

// F1 to F10, whose scan codes follow one another; the keyboard has no F11 or
// F12 codes.
inline constexpr std::array<std::string_view, 10> kFunctionKeys = {
    kExtended<59>, kExtended<60>, kExtended<61>, kExtended<62>, kExtended<63>,
    kExtended<64>, kExtended<65>, kExtended<66>, kExtended<67>, kExtended<68>,
};

// The names a key script gives the keys that are not one printable
// character; "Plus" stands for '+', which joins the keys of a burst.
struct NamedKey {
    std::string_view name;
    std::string_view text;
};

inline constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"Enter", kEnter},
    {"Esc", kEsc},
    {"Space", kSpace},
    {"Tab", kTab},
    {"Backspace", kBackspace},
    {"Plus", "+"},
    {"Up", kUp},
    {"Left", kLeft},
    {"Right", kRight},
    {"Down", kDown},
    {"Home", kHome},
    {"End", kEnd},
    {"PgUp", kPgUp},
    {"PgDn", kPgDn},
    {"Ins", kIns},
    {"Del", kDel},
    {"F1", kFunctionKeys[0]},
    {"F2", kFunctionKeys[1]},
    {"F3", kFunctionKeys[2]},
    {"F4", kFunctionKeys[3]},
    {"F5", kFunctionKeys[4]},
    {"F6", kFunctionKeys[5]},
    {"F7", kFunctionKeys[6]},
    {"F8", kFunctionKeys[7]},
    {"F9", kFunctionKeys[8]},
    {"F10", kFunctionKeys[9]},
}};

}  // namespace skel::keys
