// Prints a 320x200 picture of the graphics screen (a window capture sampled
// back to the screen's size) as the 25 lines of screen text the harness
// writes, so a test can read what the window showed.
//
//   screen_text_of PICTURE.png

#include <png.h>

#include <cstdio>
#include <vector>

#include "pc/screen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_text_of PICTURE.png\n");
        return 2;
    }
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&in, argv[1])) {
        std::fprintf(stderr, "screen_text_of: %s: %s\n", argv[1], in.message);
        return 1;
    }
    in.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(in.width) * in.height * 3);
    if (in.width != skel::Screen::kWidth || in.height != skel::Screen::kHeight ||
        !png_image_finish_read(&in, nullptr, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "screen_text_of: %s is not a readable 320x200 PNG\n", argv[1]);
        return 1;
    }
    skel::Screen screen;
    screen.setGraphicsMode();
    std::span<const std::uint32_t> palette = screen.palette();
    for (int y = 0; y < skel::Screen::kHeight; ++y) {
        for (int x = 0; x < skel::Screen::kWidth; ++x) {
            const unsigned char* p =
                &rgb[static_cast<std::size_t>((y * skel::Screen::kWidth + x) * 3)];
            std::uint32_t colour = (p[0] << 16) | (p[1] << 8) | p[2];
            for (std::size_t index = 0; index < palette.size(); ++index) {
                if (palette[index] == colour) screen.setPixel(x, y, static_cast<int>(index));
            }
        }
    }
    for (const std::string& line : screen.asText()) std::printf("%s\n", line.c_str());
    return 0;
}
