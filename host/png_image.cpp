/*
 * Packs one-byte palette indices into a PNG through libpng, which writes into a string and not to
 * a file. The caller-side function owns the libpng structures, the colours and the row pointers,
 * and frees the structures whether or not the encoding worked. Only a finished image goes on to
 * replaceOutput, so a failed encoding never touches the file.
 */
#include "host/png_image.h"

#include <png.h>

#include <vector>

#include "host/output_file.h"

namespace skel {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    // The pointer is the string registered by png_set_write_fn; libpng calls this many times, each
    // call adding the next piece.
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Given a null flush function, libpng would use its default, which takes the pointer for a FILE.
void noFlush(png_structp) {}

// libpng reports errors by longjmp, so the jump target sits in a function of
// its own whose locals the jump cannot clobber.
bool encode(png_structp png, png_infop info, std::string& out, int width, int height,
            std::vector<png_color>& colours, std::vector<png_bytep>& rows) {
    // Returns 0 when first called and nonzero when libpng jumps back here with an error. It has to
    // come before the calls that can fail.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

bool encodeIndexedPng(int width, int height, std::span<const std::uint8_t> pixels,
                      std::span<const std::uint32_t> palette, std::string& out,
                      std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        // Also reached when only the info structure failed, and then the write structure has to be
        // freed.
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    std::vector<png_color> colours;
    for (std::uint32_t rgb : palette) {
        // Splits 0xRRGGBB, ignoring the top byte: 0x0055AA becomes 0, 85, 170.
        colours.push_back(png_color{static_cast<png_byte>(rgb >> 16),
                                    static_cast<png_byte>((rgb >> 8) & 0xFF),
                                    static_cast<png_byte>(rgb & 0xFF)});
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y * width));
    }
    // The write callback appends, so anything already in out would end up before the image.
    out.clear();
    bool encoded = encode(png, info, out, width, height, colours, rows);
    png_destroy_write_struct(&png, &info);
    if (!encoded) error = "cannot encode the picture";
    return encoded;
}

bool writeIndexedPng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> pixels, std::span<const std::uint32_t> palette,
                     std::string& error) {
    std::string png;
    return encodeIndexedPng(width, height, pixels, palette, png, error) &&
           replaceOutput(path, png, error);
}

}  // namespace skel
