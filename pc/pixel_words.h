#pragma once

// Pixel bytes handled a word at a time: tables that turn a glyph row or an
// image byte into its pixel bytes, and stores of the first few bytes of a
// word. Words are built in memory order, so the byte at the lowest address
// is the leftmost pixel on any machine.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace skel::pixel_words {

// Puts byte values into a word in memory order, so that the byte at the
// lowest address holds the leftmost pixel on any machine.
template <typename Word>
constexpr Word inMemoryOrder(const std::array<std::uint8_t, sizeof(Word)>& bytes) {
    Word word = 0;
    for (std::size_t i = 0; i < sizeof(Word); ++i) {
        std::size_t shift = std::endian::native == std::endian::little ? i : sizeof(Word) - 1 - i;
        word |= static_cast<Word>(Word{bytes[i]} << (8 * shift));
    }
    return word;
}

// A glyph row (leftmost pixel in bit 7) as eight pixel bytes of 0 or 1.
inline constexpr auto kSpreadBits = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::size_t bits = 0; bits < 256; ++bits) {
        std::array<std::uint8_t, 8> pixels{};
        for (std::size_t x = 0; x < 8; ++x) pixels[x] = (bits >> (7 - x)) & 1;
        table[bits] = inMemoryOrder<std::uint64_t>(pixels);
    }
    return table;
}();

// An image byte (four 2-bit pixels, the leftmost in bits 7-6) as four pixel
// bytes.
inline constexpr auto kBytePixels = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::size_t bits = 0; bits < 256; ++bits) {
        std::array<std::uint8_t, 4> pixels{};
        for (std::size_t x = 0; x < 4; ++x) pixels[x] = (bits >> (6 - 2 * x)) & 3;
        table[bits] = inMemoryOrder<std::uint32_t>(pixels);
    }
    return table;
}();

// Two words of four pixel bytes as one of eight, the first at the lower
// addresses.
constexpr std::uint64_t joinInMemoryOrder(std::uint32_t first, std::uint32_t second) {
    if constexpr (std::endian::native == std::endian::little) {
        return first | (std::uint64_t{second} << 32);
    } else {
        return (std::uint64_t{first} << 32) | second;
    }
}

// For a word of eight pixel bytes of which only the first `count` are drawn,
// the bytes to keep as they are.
inline constexpr auto kKeepBeyond = [] {
    std::array<std::uint64_t, 9> table{};
    for (std::size_t count = 0; count <= 8; ++count) {
        std::array<std::uint8_t, 8> bytes{};
        for (std::size_t i = count; i < 8; ++i) bytes[i] = 0xFF;
        table[count] = inMemoryOrder<std::uint64_t>(bytes);
    }
    return table;
}();

// The first `count` (at most 8) pixel bytes of the image bytes at `source`,
// as a word: four from source[0], then four from source[1] when more than
// four are wanted, so that no byte past the image's row is read.
inline std::uint64_t eightPixels(const std::uint8_t* source, std::size_t count) {
    std::uint32_t second = count > 4 ? kBytePixels[source[1]] : 0;
    return joinInMemoryOrder(kBytePixels[source[0]], second);
}

// Puts the first `count` bytes of a word exclusive-or onto the framebuffer's
// word at `target`, the bytes beyond kept as they are; the caller sees that
// all eight lie within the framebuffer.
inline void xorFirstBytes(std::uint8_t* target, std::uint64_t word, std::size_t count) {
    std::uint64_t under = 0;
    std::memcpy(&under, target, sizeof under);
    under ^= word & ~kKeepBeyond[count];
    std::memcpy(target, &under, sizeof under);
}

// Stores bytes [first, first + sizeof(Part)) of a word's memory image, taken
// from the word by shifting so that they go out as one store of a register
// (a copy of a part of a word in memory would be loaded back from the stack,
// which stalls on the store just made).
template <typename Part>
void storePart(std::uint8_t* target, std::uint64_t word, std::size_t first) {
    std::size_t shift = std::endian::native == std::endian::little
                            ? 8 * first
                            : 8 * (sizeof word - first - sizeof(Part));
    auto part = static_cast<Part>(word >> shift);
    std::memcpy(target + first, &part, sizeof part);
}

// Stores the first `Count` bytes (in memory order) of a word, with at most
// two stores and nothing read back from the framebuffer.
template <std::size_t Count>
void storeFirstBytes(std::uint8_t* target, std::uint64_t word) {
    static_assert(Count >= 1 && Count <= 8);
    if constexpr (Count == 8) {
        storePart<std::uint64_t>(target, word, 0);
    } else if constexpr (Count >= 4) {
        storePart<std::uint32_t>(target, word, 0);
        if constexpr (Count == 7) storePart<std::uint32_t>(target, word, 3);
        if constexpr (Count == 6) storePart<std::uint16_t>(target, word, 4);
        if constexpr (Count == 5) storePart<std::uint8_t>(target, word, 4);
    } else if constexpr (Count >= 2) {
        storePart<std::uint16_t>(target, word, 0);
        if constexpr (Count == 3) storePart<std::uint8_t>(target, word, 2);
    } else {
        storePart<std::uint8_t>(target, word, 0);
    }
}

inline void storeFirstBytes(std::uint8_t* target, std::uint64_t word, std::size_t count) {
    switch (count) {
        case 8:
            return storeFirstBytes<8>(target, word);
        case 7:
            return storeFirstBytes<7>(target, word);
        case 6:
            return storeFirstBytes<6>(target, word);
        case 5:
            return storeFirstBytes<5>(target, word);
        case 4:
            return storeFirstBytes<4>(target, word);
        case 3:
            return storeFirstBytes<3>(target, word);
        case 2:
            return storeFirstBytes<2>(target, word);
        case 1:
            return storeFirstBytes<1>(target, word);
        default:
            return;
    }
}

template <std::size_t Width>
void copyNarrowRows(std::uint8_t* target, std::size_t stride, const std::uint8_t* source,
                    std::size_t rowBytes, std::size_t rows) {
    for (std::size_t r = 0; r < rows; ++r, source += rowBytes, target += stride) {
        storeFirstBytes<Width>(target, eightPixels(source, Width));
    }
}

// The card faces' images: at most 8 pixels wide, wholly on the screen, copied.
// Each row is one word stored whole, its width known at compile time.
inline void copyNarrowImage(std::uint8_t* target, std::size_t stride, const std::uint8_t* source,
                            std::size_t rowBytes, std::size_t rows, std::size_t width) {
    switch (width) {
        case 8:
            return copyNarrowRows<8>(target, stride, source, rowBytes, rows);
        case 7:
            return copyNarrowRows<7>(target, stride, source, rowBytes, rows);
        case 6:
            return copyNarrowRows<6>(target, stride, source, rowBytes, rows);
        case 5:
            return copyNarrowRows<5>(target, stride, source, rowBytes, rows);
        case 4:
            return copyNarrowRows<4>(target, stride, source, rowBytes, rows);
        case 3:
            return copyNarrowRows<3>(target, stride, source, rowBytes, rows);
        case 2:
            return copyNarrowRows<2>(target, stride, source, rowBytes, rows);
        case 1:
            return copyNarrowRows<1>(target, stride, source, rowBytes, rows);
        default:
            return;
    }
}

// An image at most 8 pixels wide, wholly on the screen, put exclusive-or
// onto it a word a row. The caller sees that every row's word lies within
// the framebuffer.
inline void xorNarrowImage(std::uint8_t* target, std::size_t stride, const std::uint8_t* source,
                           std::size_t rowBytes, std::size_t rows, std::size_t width) {
    for (std::size_t r = 0; r < rows; ++r, source += rowBytes, target += stride) {
        xorFirstBytes(target, eightPixels(source, width), width);
    }
}

}  // namespace skel::pixel_words
