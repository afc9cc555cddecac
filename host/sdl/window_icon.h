#pragma once

namespace skel {

// The window's icon, square, as rows of red, green, blue and alpha bytes; made
// at build time from the card art, like the installed icons.
extern const int kWindowIconSize;
extern const unsigned char kWindowIconRgba[];

}  // namespace skel
