// mkglyphs: turns the readable card art (data/glyphs.txt) into the glyph data
// file pirnel.DAT that the game loads at start-up.
//
//     mkglyphs ART_FILE OUT_FILE
//
// The art file's syntax and legend are described at its top. A malformed art
// file is reported in one line, "FILE:LINE: problem", and exits with 1, so
// that the build stops at the first drawing that needs fixing.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Inks of the two suit colours; paper is white (3).
constexpr int black = 0;
constexpr int magenta = 2;

constexpr int valueCount = 11;
constexpr int suitCount = 4;
constexpr int glyphSets = 4;
constexpr int glyphSize = 8;
constexpr int pipSize = 7;
constexpr int suitImageSize = 14;

// Data block layout; the file adds a 7-byte memory-image header in front.
constexpr std::size_t pipRowsOffset = 704;
constexpr std::size_t suitImagesOffset = 768;
constexpr std::size_t suitImageBytes = 60;
constexpr std::size_t dataLength = 1008;

struct Drawing {
    int line = 0;  // line of the header; 0 while no drawing was read
    std::vector<std::string> rows;
};

struct Kind {
    const char* word;
    int count;
    int size;
};

constexpr std::array<Kind, 3> kinds{{
    {"value", valueCount, glyphSize},
    {"pip", suitCount, pipSize},
    {"suit", suitCount, suitImageSize},
}};

class ArtReader {
  public:
    explicit ArtReader(std::string fileName) : fileName_(std::move(fileName)) {
        for (std::size_t k = 0; k < kinds.size(); ++k) drawings_[k].resize(kinds[k].count);
    }

    [[noreturn]] void fail(int line, const std::string& problem) const {
        std::cerr << fileName_;
        if (line > 0) std::cerr << ':' << line;
        std::cerr << ": " << problem << '\n';
        std::exit(1);
    }

    void read() {
        std::ifstream in(fileName_);
        if (!in) fail(0, "cannot open the art file");
        std::string text;
        int line = 0;
        Drawing* open = nullptr;  // the drawing whose rows are being read
        std::string openName;
        int openSize = 0;
        while (std::getline(in, text)) {
            ++line;
            if (!text.empty() && text.back() == '\r') text.pop_back();
            const bool filler = text.empty() || text[0] == ';';
            if (open != nullptr) {
                // A drawing's rows follow its header without a break, so a short
                // drawing is caught here rather than swallowing the next header.
                if (filler || isHeader(text)) failShort(line, openName, *open, openSize);
                checkRow(line, text, openSize);
                open->rows.push_back(text);
                if (static_cast<int>(open->rows.size()) == openSize) open = nullptr;
                continue;
            }
            if (filler) continue;
            std::istringstream words(text);
            std::string word;
            int number = 0;
            words >> word;
            const int kind = kindOf(word);
            if (kind < 0)
                fail(line, "expected a 'value', 'pip' or 'suit' header, found \"" + text + "\"");
            if (!(words >> number) || number < 1 || number > kinds[kind].count)
                fail(line, std::string(kinds[kind].word) + " needs a number from 1 to " +
                               std::to_string(kinds[kind].count));
            openName = std::string(kinds[kind].word) + ' ' + std::to_string(number);
            Drawing& drawing = drawings_[kind][number - 1];
            if (drawing.line != 0)
                fail(line, "second drawing of " + openName + " (the first is at line " +
                               std::to_string(drawing.line) + ")");
            drawing.line = line;
            open = &drawing;
            openSize = kinds[kind].size;
        }
        if (open != nullptr) failShort(line, openName, *open, openSize);
        for (std::size_t k = 0; k < kinds.size(); ++k)
            for (int n = 0; n < kinds[k].count; ++n)
                if (drawings_[k][n].line == 0)
                    fail(line, "no drawing for " + std::string(kinds[k].word) + ' ' +
                                   std::to_string(n + 1));
    }

    // Colour of one pixel; '#' takes the ink of the glyph set or suit.
    static int colour(char c, int ink) {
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

    const Drawing& value(int v) const { return drawings_[0][v - 1]; }
    const Drawing& pip(int suit) const { return drawings_[1][suit - 1]; }
    const Drawing& suit(int suit) const { return drawings_[2][suit - 1]; }

  private:
    static int kindOf(const std::string& word) {
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (word == kinds[k].word) return static_cast<int>(k);
        return -1;
    }

    static bool isHeader(const std::string& text) {
        std::istringstream words(text);
        std::string word;
        words >> word;
        return kindOf(word) >= 0;
    }

    [[noreturn]] void failShort(int line, const std::string& name, const Drawing& drawing,
                                int size) const {
        const std::size_t got = drawing.rows.size();
        fail(line, name + " ends after " + std::to_string(got) + (got == 1 ? " row" : " rows") +
                       ", expected " + std::to_string(size));
    }

    void checkRow(int line, const std::string& row, int size) const {
        for (std::size_t i = 0; i < row.size(); ++i)
            if (colour(row[i], black) < 0)
                fail(line, std::string("unknown character '") + row[i] + "' in column " +
                               std::to_string(i + 1));
        if (static_cast<int>(row.size()) != size)
            fail(line, "row has " + std::to_string(row.size()) + " pixels, expected " +
                           std::to_string(size));
    }

    std::string fileName_;
    std::array<std::vector<Drawing>, kinds.size()> drawings_;
};

int suitInk(int suit) {
    return suit == 2 || suit == 3 ? magenta : black;
}

// Packs pixels four to a byte, the leftmost in the top two bits; pixels past
// the drawing's width stay 0.
void packRow(const std::vector<int>& pixels, std::uint8_t* out, std::size_t bytes) {
    for (std::size_t b = 0; b < bytes; ++b) out[b] = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        out[i / 4] = static_cast<std::uint8_t>(out[i / 4] | pixels[i] << (6 - 2 * (i % 4)));
}

std::vector<int> rowColours(const std::string& row, int ink) {
    std::vector<int> pixels;
    for (char c : row) pixels.push_back(ArtReader::colour(c, ink));
    return pixels;
}

std::vector<std::uint8_t> buildData(const ArtReader& art) {
    std::vector<std::uint8_t> data(dataLength, 0);

    // Glyph words are interleaved: index set + 4 (value - 1) + 44 row.
    for (int set = 0; set < glyphSets; ++set) {
        const int ink = set % 2 == 0 ? black : magenta;
        const bool turned = set >= 2;
        for (int v = 1; v <= valueCount; ++v) {
            const auto& rows = art.value(v).rows;
            for (int r = 0; r < glyphSize; ++r) {
                std::string row = rows[turned ? glyphSize - 1 - r : r];
                if (turned) row = std::string(row.rbegin(), row.rend());
                const std::size_t index = set + glyphSets * (v - 1) + glyphSets * valueCount * r;
                packRow(rowColours(row, ink), &data[2 * index], 2);
            }
        }
    }

    for (int s = 1; s <= suitCount; ++s) {
        const auto& rows = art.pip(s).rows;
        for (int r = 0; r < pipSize; ++r) {
            const std::size_t index = (s - 1) + suitCount * r;
            packRow(rowColours(rows[r], suitInk(s)), &data[pipRowsOffset + 2 * index], 2);
        }
    }

    for (int s = 1; s <= suitCount; ++s) {
        std::uint8_t* image = &data[suitImagesOffset + suitImageBytes * (s - 1)];
        image[0] = 2 * suitImageSize;  // width in bits, 2 per pixel
        image[1] = 0;
        image[2] = suitImageSize;
        image[3] = 0;
        const auto& rows = art.suit(s).rows;
        for (int r = 0; r < suitImageSize; ++r)
            packRow(rowColours(rows[r], suitInk(s)), image + 4 + 4 * r, 4);
    }
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkglyphs ART_FILE OUT_FILE\n";
        return 2;
    }
    ArtReader art(argv[1]);
    art.read();
    const std::vector<std::uint8_t> data = buildData(art);

    // Memory-image header: marker, segment and offset (unused, 0), length.
    const std::array<std::uint8_t, 7> header{0xFD, 0, 0, 0, 0, dataLength & 0xFF, dataLength >> 8};
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), header.size());
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot write the glyph data file\n";
        return 1;
    }
    return 0;
}
