// Scales a 320x200 screenshot as the window shows it at a given size, for
// comparing captures of the real window with the headless run.
//
//   scale_screenshot IN.png WIDTH HEIGHT sharp|nearest|square OUT.png

#include <png.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/picture_scaler.h"
#include "pc/screen.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: scale_screenshot IN.png WIDTH HEIGHT SCALING OUT.png\n");
        return 2;
    }
    std::string scalingName = argv[4];
    skel::WindowScaling scaling = scalingName == "nearest"  ? skel::WindowScaling::Nearest
                                  : scalingName == "square" ? skel::WindowScaling::Square
                                                            : skel::WindowScaling::Sharp;
    int width = std::atoi(argv[2]);
    int height = std::atoi(argv[3]);
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&in, argv[1])) {
        std::fprintf(stderr, "scale_screenshot: %s: %s\n", argv[1], in.message);
        return 1;
    }
    in.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(in.width) * in.height);
    if (in.width != skel::Screen::kWidth || in.height != skel::Screen::kHeight ||
        !png_image_finish_read(&in, nullptr, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "scale_screenshot: %s is not a readable 320x200 PNG\n", argv[1]);
        return 1;
    }
    // Back to indices: the screenshot holds a handful of colours.
    std::array<std::uint32_t, 256> colours{};
    std::size_t used = 0;
    std::vector<std::uint8_t> pixels(rgb.size());
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        std::size_t index = 0;
        while (index < used && colours[index] != rgb[i]) ++index;
        if (index == used) {
            if (used == colours.size()) return 1;
            colours[used++] = rgb[i];
        }
        pixels[i] = static_cast<std::uint8_t>(index);
    }
    std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height, 0xFF000000u);
    skel::PictureScaler(scaling, width, height).scale(pixels, colours, target.data(), width);
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(width);
    out.height = static_cast<png_uint_32>(height);
    out.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&out, argv[5], 0, target.data(), 0, nullptr)) {
        std::fprintf(stderr, "scale_screenshot: %s: %s\n", argv[5], out.message);
        return 1;
    }
    return 0;
}
