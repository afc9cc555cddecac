/*
 * Serves the program's file reads from byte arrays held in Module.skelFiles. Both readers go
 * through pageFile, which asks the page for a length, then has it copy the bytes into a string of
 * that size.
 */
#include <emscripten.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include "host/regular_file.h"
#include "pc/memory_image.h"

// The page has no file system: the only files the program reads are the ones
// the page fetched before it started (data_files.js), by their paths.

namespace skel {
namespace {

// clang-format off
EM_JS(int, skelWebFileLength, (const char* path), {
    const bytes = Module.skelFiles && Module.skelFiles[UTF8ToString(path)];
    return bytes ? bytes.length : -1;
});
// Checks neither the path nor the room at bytes: call it only after skelWebFileLength gave 0 or
// more for the same path, with that many bytes allocated.
EM_JS(void, skelWebTakeFile, (const char* path, char* bytes), {
    HEAPU8.set(Module.skelFiles[UTF8ToString(path)], bytes);
});
// clang-format on

std::optional<std::string> pageFile(const std::string& path) {
    int length = skelWebFileLength(path.c_str());
    // An empty file has length 0 and comes back as an empty string; only -1 means absent.
    if (length < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    skelWebTakeFile(path.c_str(), bytes.data());
    return bytes;
}

}  // namespace

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           ReadProblem& problem, std::string& why) {
    problem = ReadProblem::None;
    why.clear();
    std::optional<std::string> bytes = pageFile(path);
    if (!bytes) {
        problem = ReadProblem::Missing;
        why = std::strerror(ENOENT);
        return std::nullopt;
    }
    // A file of exactly maxBytes passes. Here why stays empty, so problem alone tells the caller.
    if (bytes->size() > maxBytes) {
        problem = ReadProblem::TooLarge;
        return std::nullopt;
    }
    return bytes;
}

std::string readMemoryImage(const std::string& path, std::span<std::uint8_t> destination) {
    std::optional<std::string> bytes = pageFile(path);
    // The reason is the return value itself, and destination is left untouched.
    if (!bytes) return std::string("cannot open: ") + std::strerror(ENOENT);
    return memoryImageFrom(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
        destination);
}

}  // namespace skel
