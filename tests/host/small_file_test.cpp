#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/game_record.h"

namespace skel {
namespace {

// The player's files (a kept game, a data file) are read through the same
// reader as a key file, with reasons of their own: a missing file is no
// fault, so it has no reason.
TEST(SmallFile, OnlyARegularFileOfARecordsSizeIsRead) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("skel-smallfile-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto path = [&](const std::string& name) { return (dir / name).string(); };
    std::ofstream(path("record")) << "kept\n";
    std::ofstream(path("limit")) << std::string(4u << 20, 'x');
    std::filesystem::resize_file((std::ofstream(path("huge")), path("huge")), (4u << 20) + 1);
    std::filesystem::create_directory(path("folder"));
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::optional<std::size_t> size;  // nothing: not read
        std::string why;
    };
    for (const Case& c : std::vector<Case>{
             {path("record"), 5, ""},
             {path("limit"), 4u << 20, ""},
             {path("huge"), std::nullopt, "too large"},
             {path("folder"), std::nullopt, "not a regular file"},
             {path("fifo"), std::nullopt, "not a regular file"},
             {"/dev/zero", std::nullopt, "not a regular file"},
             {path("missing"), std::nullopt, ""},
             {path("record") + "/below", std::nullopt, "Not a directory"},
         }) {
        std::string why = "left from before";
        std::optional<std::string> contents = readSmallFile(c.file, why);
        EXPECT_EQ(contents ? std::optional<std::size_t>(contents->size()) : std::nullopt, c.size)
            << c.file;
        EXPECT_EQ(why, c.why) << c.file;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace skel
