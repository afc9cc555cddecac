// mkicons: draws the game's icon, an eight of hearts, from the glyph data file
// with the game's own card drawing, in every size a desktop asks for, or as the
// pixels of the window icon in a C++ source, or the web page's app icons.
//
//     mkicons DATA_DIR png OUT_DIR ICON_NAME
//     mkicons DATA_DIR window-icon OUT_FILE
//     mkicons DATA_DIR web OUT_DIR
//
// The first writes OUT_DIR/NxN/apps/ICON_NAME.png for N in 16 32 48 64 128
// 256, the second the 64-pixel icon as kWindowIconRgba (window_icon.h). From 48
// pixels up the icon is the whole card face at the largest whole scale that
// fits; below, a small card holds the corner value and the suit image (32) or
// the corner value and a pip (16), since the full face cannot be shrunk to
// those sizes without losing its drawing. The third writes OUT_DIR/icon-192.png
// and icon-512.png, the face on a transparent square, and
// icon-maskable-512.png, the face on the page's black inside the round safe
// zone of a maskable icon (the middle circle of 80 % of its width).

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "display/card_face.h"
#include "display/glyph_data.h"
#include "host/headless/headless_backend.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "state/game_state.h"

namespace {

using namespace skel;

constexpr Suit kSuit = Suit::Hearts;  // in the magenta ink
constexpr int kValue = 8;
constexpr int kTransparent = -1;

// A picture in screen colours 0..3, or kTransparent where the desktop shows.
struct Art {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;
};

Art cropScreen(int left, int top, int width, int height) {
    Art art{width, height, {}};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            art.pixels.push_back(machine().screen().pixel(x, y));
    return art;
}

// A card's edge is drawn black all round, so that a white card stands out on
// a light desktop too; inside it only paper is covered.
void outline(int left, int top, int right, int bottom) {
    drawBox(left, top, right, bottom, 0);
}

void putValueGlyph(int x, int y, int set) {
    std::array<std::uint8_t, 4 + 2 * 8> image{16, 0, 8, 0};
    for (int row = 0; row < 8; ++row) {
        std::uint16_t word = valueGlyphRow(set, kValue, row);
        image[static_cast<std::size_t>(4 + 2 * row)] = static_cast<std::uint8_t>(word & 0xFF);
        image[static_cast<std::size_t>(5 + 2 * row)] = static_cast<std::uint8_t>(word >> 8);
    }
    putImage(x, y, image, PutMode::Copy);
}

void putPip(int x, int y) {
    std::array<std::uint8_t, 4 + 2 * 7> image{14, 0, 7, 0};
    for (int row = 0; row < 7; ++row) {
        std::uint16_t word = pipRow(kSuit, row);
        image[static_cast<std::size_t>(4 + 2 * row)] = static_cast<std::uint8_t>(word & 0xFF);
        image[static_cast<std::size_t>(5 + 2 * row)] = static_cast<std::uint8_t>(word >> 8);
    }
    putImage(x, y, image, PutMode::Copy);
}

// The card face as the table shows it, without the separator line to its left.
Art fullFace() {
    clearScreen();
    drawCardFace(0, 0, kValue, kSuit);
    outline(1, 0, 39, 46);
    return cropScreen(1, 0, 39, 47);
}

Art mediumCard() {
    clearScreen();
    fillBox(0, 0, 23, 31, 3);
    putValueGlyph(0, 0, glyphSet(kSuit));
    putImage(5, 9, suitImage(kSuit), PutMode::Copy);
    putValueGlyph(16, 24, glyphSet(kSuit) + 2);
    outline(0, 0, 23, 31);
    return cropScreen(0, 0, 24, 32);
}

Art smallCard() {
    clearScreen();
    fillBox(0, 0, 11, 15, 3);
    putValueGlyph(0, 0, glyphSet(kSuit));
    putPip(3, 8);
    outline(0, 0, 11, 15);
    return cropScreen(0, 0, 12, 16);
}

// Centres the art on a square of the background, each art pixel a block of
// scale: the largest that fits, or maxScale if smaller.
Art place(const Art& art, int size, int background = kTransparent, int maxScale = 1 << 20) {
    int scale = std::max(1, std::min({size / art.width, size / art.height, maxScale}));
    Art icon{size, size, std::vector<int>(static_cast<std::size_t>(size * size), background)};
    int left = (size - art.width * scale) / 2;
    int top = (size - art.height * scale) / 2;
    for (int y = 0; y < art.height * scale; ++y)
        for (int x = 0; x < art.width * scale; ++x)
            icon.pixels[static_cast<std::size_t>((top + y) * size + left + x)] =
                art.pixels[static_cast<std::size_t>((y / scale) * art.width + x / scale)];
    return icon;
}

std::vector<std::uint8_t> rgba(const Art& icon) {
    std::span<const std::uint32_t> palette = machine().screen().palette();
    std::vector<std::uint8_t> bytes;
    for (int colour : icon.pixels) {
        std::uint32_t rgb = colour == kTransparent ? 0 : palette[static_cast<std::size_t>(colour)];
        bytes.push_back(static_cast<std::uint8_t>(rgb >> 16));
        bytes.push_back(static_cast<std::uint8_t>(rgb >> 8));
        bytes.push_back(static_cast<std::uint8_t>(rgb));
        bytes.push_back(colour == kTransparent ? 0 : 255);
    }
    return bytes;
}

bool writePng(const std::string& path, const Art& icon) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    std::vector<std::uint8_t> bytes = rgba(icon);
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(icon.width),
                 static_cast<png_uint_32>(icon.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < icon.height; ++y)
        png_write_row(png, &bytes[static_cast<std::size_t>(y * icon.width * 4)]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

bool writeWindowIconSource(const std::string& path, const Art& icon) {
    std::ofstream out(path, std::ios::trunc);
    std::vector<std::uint8_t> bytes = rgba(icon);
    out << "// Made by tools/mkicons from the card art; not to be edited.\n"
           "#include \"host/sdl/window_icon.h\"\n\n"
           "namespace skel {\n\n"
           "const int kWindowIconSize = "
        << icon.width << ";\nconst unsigned char kWindowIconRgba[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << int{bytes[i]} << ',';
    out << "\n};\n\n}  // namespace skel\n";
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool pngs = args.size() == 4 && args[1] == "png";
    const bool windowIcon = args.size() == 3 && args[1] == "window-icon";
    const bool web = args.size() == 3 && args[1] == "web";
    if (!pngs && !windowIcon && !web) {
        std::cerr << "usage: mkicons DATA_DIR png OUT_DIR ICON_NAME\n"
                     "       mkicons DATA_DIR window-icon OUT_FILE\n"
                     "       mkicons DATA_DIR web OUT_DIR\n";
        return 2;
    }
    Machine::Options options;
    options.dataDir = args[0];
    installMachine(std::make_unique<Machine>(makeHeadlessBackend(), std::move(options)));
    resetGameState();
    loadMemoryImage("pirnel.DAT", gs.glyphData);
    for (auto image : {std::span<std::uint8_t>(gs.pipImageUpright),
                       std::span<std::uint8_t>(gs.pipImageInverted)}) {
        image[0] = 14;
        image[2] = 7;
    }
    for (auto image : {std::span<std::uint8_t>(gs.valueImageTop),
                       std::span<std::uint8_t>(gs.valueImageBottom)}) {
        image[0] = 16;
        image[2] = 8;
    }
    setGraphicsMode();
    const Art small = smallCard();
    const Art medium = mediumCard();
    const Art face = fullFace();
    if (windowIcon) {
        if (writeWindowIconSource(args[2], place(face, 64))) return 0;
        std::cerr << args[2] << ": cannot write the window icon\n";
        return 1;
    }
    if (web) {
        // The safe zone's circle holds the card's corners: its diagonal at
        // most 80 % of the icon's width.
        constexpr int kMaskable = 512;
        const double diagonal = std::hypot(face.width, face.height);
        const int maskableScale = static_cast<int>(kMaskable * 0.8 / diagonal);
        const std::pair<std::string, Art> icons[] = {
            {"icon-192.png", place(face, 192)},
            {"icon-512.png", place(face, 512)},
            {"icon-maskable-512.png", place(face, kMaskable, 0, maskableScale)},
        };
        for (const auto& [name, icon] : icons) {
            std::string path = (std::filesystem::path(args[2]) / name).string();
            if (!writePng(path, icon)) {
                std::cerr << path << ": cannot write the icon\n";
                return 1;
            }
        }
        return 0;
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const Art& art = size < 32 ? small : size < 48 ? medium : face;
        std::filesystem::path folder = std::filesystem::path(args[2]) /
                                       (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::string path = (folder / (args[3] + ".png")).string();
        if (error || !writePng(path, place(art, size))) {
            std::cerr << path << ": cannot write the icon\n";
            return 1;
        }
    }
    return 0;
}
