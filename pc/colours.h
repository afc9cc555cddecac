#pragma once

// The colours of the PC's two screen modes by their names in its palettes
// (the RGB of each is in screen.cpp). A colour is an index, so the same number
// names another colour in the other mode.

namespace skel {

// Text mode's sixteen colours.
namespace text_colour {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// What text is written in until a colour is chosen.
inline constexpr int kDefault = kLightGrey;
}  // namespace text_colour

// Graphics mode's four colours (its cyan and magenta are the bright ones).
namespace graphics_colour {
inline constexpr int kBlack = 0;
inline constexpr int kCyan = 1;
inline constexpr int kMagenta = 2;
inline constexpr int kWhite = 3;

// What a cleared screen shows, and what drawing on it with it erases.
inline constexpr int kBackground = kBlack;
// What text is written in, and what a line or box is drawn in unless told.
inline constexpr int kInk = kWhite;
}  // namespace graphics_colour

}  // namespace skel
