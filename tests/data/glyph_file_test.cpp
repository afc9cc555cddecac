// The glyph data file: the committed copy is the one the build makes, its
// words sit where the card drawing code looks for them, and the maker refuses
// broken art with a one-line report.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 7;
constexpr const char* kArtFile = SKEL_SOURCE_DIR "/data/glyphs.txt";
constexpr const char* kCommittedFile = SKEL_SOURCE_DIR "/data/pirnel.DAT";
constexpr const char* kBuiltFile = SKEL_BINARY_DIR "/data/pirnel.DAT";

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Index of the header line of a drawing, e.g. "value 3" or "pip 2".
std::size_t headerIndex(const std::vector<std::string>& lines, const std::string& header) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == header || lines[i].rfind(header + ' ', 0) == 0) return i;
    ADD_FAILURE() << "no \"" << header << "\" in the art file";
    return lines.size();
}

std::string artRow(const std::vector<std::string>& lines, const std::string& header, int row) {
    const std::size_t at = headerIndex(lines, header) + 1 + row;
    return at < lines.size() ? lines[at] : std::string();
}

// The art legend; '#' is the ink of the glyph set or suit.
int colourOf(char c, int ink) {
    switch (c) {
        case '.':
            return 3;
        case '#':
            return ink;
        case 'k':
            return 0;
        case 'c':
            return 1;
        case 'm':
            return 2;
        default:
            return -1;
    }
}

// One row word as the screen reads it: pixels 0..3 in the low byte, the
// first of them in its top two bits, pixels 4..7 likewise in the high byte.
std::uint16_t rowWord(const std::string& row, int ink) {
    unsigned word = 0;
    for (std::size_t i = 0; i < row.size() && i < 8; ++i) {
        const unsigned shift = (i < 4 ? 0 : 8) + 6 - 2 * (i % 4);
        word |= static_cast<unsigned>(colourOf(row[i], ink)) << shift;
    }
    return static_cast<std::uint16_t>(word);
}

class GlyphFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        file_ = readBytes(kBuiltFile);
        art_ = readLines(kArtFile);
    }

    static std::uint16_t dataWord(std::size_t offset) {
        const std::size_t at = kHeaderSize + offset;
        if (at + 1 >= file_.size()) return 0xFFFF;
        return static_cast<std::uint16_t>(file_[at] | file_[at + 1] << 8);
    }

    static int glyphPixel(int set, int value, int row, int column) {
        const std::uint16_t word = dataWord(2 * (set + 4 * (value - 1) + 44 * row));
        const int shift = (column < 4 ? 0 : 8) + 6 - 2 * (column % 4);
        return word >> shift & 3;
    }

    static inline std::vector<std::uint8_t> file_;
    static inline std::vector<std::string> art_;
};

TEST(GlyphFileCopy, CommittedCopyMatchesTheBuiltOne) {
    const auto committed = readBytes(kCommittedFile);
    const auto built = readBytes(kBuiltFile);
    ASSERT_FALSE(built.empty()) << kBuiltFile << " was not built";
    EXPECT_TRUE(committed == built)
        << "data/pirnel.DAT is out of date; run "
           "`cmake --build build --target glyph_data && cp build/data/pirnel.DAT data/`";
}

TEST_F(GlyphFile, HeaderGivesTheWholeDataBlock) {
    ASSERT_EQ(file_.size(), kHeaderSize + 1008);
    const std::vector<std::uint8_t> header(file_.begin(), file_.begin() + kHeaderSize);
    EXPECT_EQ(header, (std::vector<std::uint8_t>{0xFD, 0, 0, 0, 0, 0xF0, 0x03}));
}

TEST_F(GlyphFile, RowWordsSitWhereTheCardCodeReadsThem) {
    constexpr int black = 0;
    constexpr int magenta = 2;
    struct Case {
        const char* name;
        std::size_t offset;
        const char* header;
        int row;
        int ink;
    };
    const Case cases[] = {
        {"glyph set 1 value 1 row 0", 2, "value 1", 0, magenta},
        {"glyph set 1 value 1 row 1", 90, "value 1", 1, magenta},
        {"glyph set 0 value 1 row 1", 88, "value 1", 1, black},
        {"glyph set 0 value 10 row 3", 2 * (36 + 132), "value 10", 3, black},
        {"glyph set 1 value 11 row 7", 2 * (1 + 40 + 308), "value 11", 7, magenta},
        {"pip suit 3 row 0", 708, "pip 3", 0, magenta},
        {"pip suit 1 row 1", 712, "pip 1", 1, black},
        {"pip suit 4 row 6", 704 + 2 * (3 + 24), "pip 4", 6, black},
    };
    for (const Case& c : cases) {
        const std::string row = artRow(art_, c.header, c.row);
        EXPECT_EQ(dataWord(c.offset), rowWord(row, c.ink))
            << c.name << ", art row \"" << row << '"';
    }
}

TEST_F(GlyphFile, SuitImagesAreWholeImageBuffers) {
    struct Case {
        const char* name;
        int suit;
        int ink;
    };
    const Case cases[] = {{"spades", 1, 0}, {"hearts", 2, 2}, {"diamonds", 3, 2}, {"clubs", 4, 0}};
    for (const Case& c : cases) {
        const std::size_t image = 768 + 60 * (c.suit - 1);
        EXPECT_EQ(dataWord(image), 28) << c.name << " width in bits";
        EXPECT_EQ(dataWord(image + 2), 14) << c.name << " height";
        for (int row = 0; row < 14; ++row) {
            const std::string art = artRow(art_, "suit " + std::to_string(c.suit), row);
            const std::size_t at = image + 4 + 4 * row;
            EXPECT_EQ(dataWord(at), rowWord(art.substr(0, 8), c.ink)) << c.name << " row " << row;
            EXPECT_EQ(dataWord(at + 2), rowWord(art.substr(8), c.ink)) << c.name << " row " << row;
        }
    }
}

// The bottom-right glyph is the top-left one turned half a turn, and both
// keep the face's corner pixel black.
TEST_F(GlyphFile, BottomGlyphsAreTheTopGlyphsTurned) {
    for (int set = 0; set < 2; ++set) {
        for (int value = 1; value <= 11; ++value) {
            SCOPED_TRACE("set " + std::to_string(set) + " value " + std::to_string(value));
            EXPECT_EQ(glyphPixel(set, value, 0, 0), 0) << "top-left corner";
            EXPECT_EQ(glyphPixel(set + 2, value, 7, 7), 0) << "bottom-right corner";
            for (int row = 0; row < 8; ++row)
                for (int column = 0; column < 8; ++column)
                    ASSERT_EQ(glyphPixel(set + 2, value, row, column),
                              glyphPixel(set, value, 7 - row, 7 - column))
                        << "pixel (" << column << ", " << row << ") of set " << set + 2;
        }
    }
}

std::string runTool(const std::string& art, const std::string& out, int& status) {
    const std::string command =
        std::string("'") + SKEL_MKGLYPHS + "' '" + art + "' '" + out + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    status = pclose(pipe);
    return output;
}

TEST(GlyphMaker, RejectsMalformedArtInOneLine) {
    const std::vector<std::string> art = readLines(kArtFile);
    const std::size_t value3 = headerIndex(art, "value 3");
    const std::size_t suit4 = headerIndex(art, "suit 4");
    ASSERT_LE(suit4 + 15, art.size());

    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int badLine;  // 0 when the problem has no line of its own
        const char* problem;
    };
    std::vector<Case> cases;
    {
        Case c{"short_row", art, static_cast<int>(value3) + 2, "row has 7 pixels, expected 8"};
        c.lines[value3 + 1].pop_back();
        cases.push_back(c);
    }
    {
        Case c{"unknown_character", art, static_cast<int>(value3) + 3, "unknown character 'z'"};
        c.lines[value3 + 2][1] = 'z';
        cases.push_back(c);
    }
    {
        Case c{"missing_drawing", art, 0, "no drawing for suit 4"};
        c.lines.erase(c.lines.begin() + static_cast<std::ptrdiff_t>(suit4),
                      c.lines.begin() + static_cast<std::ptrdiff_t>(suit4) + 15);
        cases.push_back(c);
    }

    // The process id keeps parallel runs from different build trees apart.
    const auto dir = std::filesystem::temp_directory_path();
    const std::string stem = "mkglyphs_" + std::to_string(getpid()) + '_';
    for (const Case& c : cases) {
        const std::string badArt = (dir / (stem + c.name + ".txt")).string();
        const std::string badOut = (dir / (stem + c.name + ".DAT")).string();
        {
            std::ofstream out(badArt);
            for (const std::string& line : c.lines) out << line << '\n';
        }
        int status = 0;
        const std::string output = runTool(badArt, badOut, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
            << c.name << ": status " << status << ", output " << output;
        const std::string place =
            c.badLine > 0 ? badArt + ':' + std::to_string(c.badLine) + ": " : badArt + ':';
        EXPECT_EQ(output.rfind(place, 0), 0u) << c.name << ": " << output;
        EXPECT_NE(output.find(c.problem), std::string::npos) << c.name << ": " << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << c.name << ": not one line: " << output;
        std::filesystem::remove(badArt);
        std::filesystem::remove(badOut);
    }
}

}  // namespace
