#include "host/png_image.h"

namespace skel {

// A page has no files to write pictures to: its canvas is saved from the page.
bool writeIndexedPng(const std::string&, int, int, std::span<const std::uint8_t>,
                     std::span<const std::uint32_t>, std::string& error) {
    error = "this build writes no PNG files (save the picture from the page)";
    return false;
}

}  // namespace skel
