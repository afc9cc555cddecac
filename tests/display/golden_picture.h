#pragma once

// The golden pictures of tests/display/golden/, read back: the whole-screen
// comparisons (golden_test.cpp) and the pictures other tests take their
// expectations from.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace skel::test {

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint32_t> palette;
};

// Reads an 8-bit palette PNG as its colour indices and its palette.
inline bool readIndexedPng(const std::string& path, PngPicture& picture, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + path;
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        error = "out of memory";
        return false;
    }
    bool ok = false;
    if (setjmp(png_jmpbuf(png))) {
        error = "not a readable PNG: " + path;
    } else {
        png_init_io(png, file);
        png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
        if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
            png_get_bit_depth(png, info) != 8) {
            error = "not an 8-bit palette PNG: " + path;
        } else {
            picture.width = static_cast<int>(png_get_image_width(png, info));
            picture.height = static_cast<int>(png_get_image_height(png, info));
            png_bytepp rows = png_get_rows(png, info);
            picture.pixels.clear();
            for (int y = 0; y < picture.height; ++y) {
                picture.pixels.insert(picture.pixels.end(), rows[y], rows[y] + picture.width);
            }
            png_colorp colours = nullptr;
            int count = 0;
            png_get_PLTE(png, info, &colours, &count);
            picture.palette.clear();
            for (int i = 0; i < count; ++i) {
                picture.palette.push_back(static_cast<std::uint32_t>(
                    (colours[i].red << 16) | (colours[i].green << 8) | colours[i].blue));
            }
            ok = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ok;
}

inline std::string goldenPath(const std::string& name) {
    return std::string(SKEL_SOURCE_DIR) + "/tests/display/golden/" + name + ".png";
}

// Where the suit sheets (suit1.png .. suit4.png) have the top-left point of
// each value's card: values 1 to 6 side by side above, 7 to 11 below.
inline std::pair<int, int> placeOnSuitSheet(int value) {
    int slot = value <= 6 ? value - 1 : value - 7;
    return value <= 6 ? std::pair{10 + 52 * slot, 24} : std::pair{36 + 52 * slot, 112};
}

}  // namespace skel::test
