#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_machine.h"
#include "platform.h"

namespace skel {
namespace {

namespace fs = std::filesystem;

class MemoryImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("skel-memimage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        Machine::Options options;
        options.dataDir = dir_.string();
        installMachine(std::make_unique<Machine>(makeHeadlessBackend(), std::move(options)));
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(dir_ / "image.DAT", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    static std::vector<std::uint8_t> image(std::uint8_t first, int length, std::size_t dataBytes) {
        std::vector<std::uint8_t> bytes = {first,
                                           0x34,
                                           0x12,
                                           0x78,
                                           0x56,
                                           static_cast<std::uint8_t>(length & 0xFF),
                                           static_cast<std::uint8_t>(length >> 8)};
        for (std::size_t i = 0; i < dataBytes; ++i)
            bytes.push_back(static_cast<std::uint8_t>(i * 7));
        return bytes;
    }

    fs::path dir_;
};

TEST_F(MemoryImageTest, CopiesTheDataBytes) {
    write(image(0xFD, 16, 16));
    std::array<std::uint8_t, 17> destination{};
    destination[16] = 0xEE;
    loadMemoryImage("image.DAT", std::span<std::uint8_t>(destination.data(), 16));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(destination[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i * 7));
    EXPECT_EQ(destination[16], 0xEE);
}

TEST_F(MemoryImageTest, FaultsEndTheProgramWithOneLine) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"short header",
         {0xFD, 0, 0},
         "image.DAT: too short for a memory-image header \\(3 bytes\\)"},
        {"not a memory image", image(0x41, 16, 16),
         "image.DAT: not a memory image \\(first byte 0x41, not 0xFD\\)"},
        {"length larger than the destination", image(0xFD, 2000, 2000),
         "image.DAT: length field 2000 is not the expected 16 bytes"},
        {"length smaller than the destination", image(0xFD, 8, 8),
         "image.DAT: length field 8 is not the expected 16 bytes"},
        {"data short", image(0xFD, 16, 5), "image.DAT: data is short: 5 of 16 bytes"},
    };
    for (const Case& c : cases) {
        write(c.bytes);
        std::array<std::uint8_t, 16> destination{};
        EXPECT_EXIT(loadMemoryImage("image.DAT", destination), ::testing::ExitedWithCode(1),
                    std::string("^skelvandrium: [^\n]*") + c.message + "\n$")
            << c.name;
    }
}

TEST_F(MemoryImageTest, MissingFileNamesIt) {
    std::array<std::uint8_t, 16> destination{};
    EXPECT_EXIT(loadMemoryImage("absent.DAT", destination), ::testing::ExitedWithCode(1),
                "^skelvandrium: [^\n]*absent.DAT: cannot open: No such file or directory\n$");
}

}  // namespace
}  // namespace skel
