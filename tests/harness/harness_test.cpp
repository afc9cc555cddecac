// The headless harness and the program's exits: options, traces, outputs,
// bad data files and the hand-over to the host program.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/screen_cells.h"

namespace skel {
namespace {

namespace fs = std::filesystem;
using testing::playHeadless;
using testing::runGame;

// A folder of its own for one test or one table row, made on construction and removed with all its
// contents on destruction. A test keeps the object alive for as long as the program it started may
// still read or write there.
class TempDir {
  public:
    TempDir() {
        static int serial = 0;
        // The process id keeps test programs running side by side apart, and the serial number
        // keeps apart the folders made within one process, as in the tests that make a new one for
        // each table row.
        path_ = fs::temp_directory_path() /
                ("skel-harness-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(path_);
    }
    // The removal does not follow symbolic links, so a link placed here goes without touching what
    // it points to.
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // Only builds the path, as a string that fits straight into an argument list. Nothing is
    // created, so a test can also name a file that must be missing.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

TEST(Harness, DealtGameObeysTheCardModel) {
    for (const char* time : {"00:00:00", "07:15:42", "12:00:00", "23:59:59"}) {
        auto run = playHeadless("2", time);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // A run leaves one record per wait: the menu, where "2" is pressed, and the first turn,
        // where the script has run out.
        ASSERT_EQ(run.trace.size(), 2u) << time;
        const auto& state = run.trace[1]["state"];
        std::vector<int> order = state["deckOrder"];
        std::sort(order.begin(), order.end());
        // Once sorted, the 44 entries must read 1 to 44, so no card number is missing or doubled
        // in the shuffled deck.
        for (int i = 0; i < 44; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i + 1) << time;
        EXPECT_EQ(state["playerCount"], 7) << time;
        EXPECT_EQ(state["computerCount"], 7) << time;
        EXPECT_EQ(state["playerHand"].size(), 7u) << time;
        // Of 44 cards, 14 go to the hands and one is turned up, which leaves 29.
        EXPECT_EQ(state["deckTop"], 29) << time;
        int top = state["topCard"];
        // Card numbers start at 1 and the trace arrays at 0, so card 44 has its value and suit at
        // index 43. The card turned up to start the game must not be an eight.
        EXPECT_NE(state["cardValue"][top - 1], 8) << time;
        EXPECT_EQ(state["suitToMatch"], state["cardSuit"][top - 1]) << time;
        // The hands were dealt from the top of the deck, the player first.
        for (int k = 0; k < 7; ++k) {
            // Dealing alternates from the end of the array: the player gets indexes 43, 41, down
            // to 31, and the computer 42, 40, down to 30. That leaves index 29 for the card turned
            // up.
            EXPECT_EQ(state["playerHand"][k], state["deckOrder"][43 - 2 * k]) << time;
            EXPECT_EQ(state["computerHand"][k], state["deckOrder"][42 - 2 * k]) << time;
        }
        EXPECT_EQ(state["topCard"], state["deckOrder"][29]) << time;
        // Each value and suit still occurs as often as in a fresh deck.
        std::multiset<std::pair<int, int>> cards;
        for (int c = 0; c < 44; ++c) {
            cards.insert({state["cardValue"][c].get<int>(), state["cardSuit"][c].get<int>()});
        }
        // Four suits of eleven values make 44 pairs. As exactly 44 cards were put in, finding each
        // pair once also rules out any other card.
        for (int suit = 1; suit <= 4; ++suit) {
            for (int value = 1; value <= 11; ++value) EXPECT_EQ(cards.count({value, suit}), 1u);
        }
    }
}

// The start time is what sets the deal, so the third run differs from the others by a single
// second. The two equal runs are compared over their whole traces, not just their decks.
TEST(Harness, SameTimeAndKeysGiveTheSameRunAndOtherTimesAnotherDeal) {
    auto first = playHeadless("2 d d Enter", "08:30:00");
    auto again = playHeadless("2 d d Enter", "08:30:00");
    auto later = playHeadless("2 d d Enter", "08:30:01");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.trace, again.trace);
    EXPECT_NE(first.trace.back()["state"]["deckOrder"], later.trace.back()["state"]["deckOrder"]);
}

TEST(Harness, TraceRecordsHaveEveryField) {
    auto run = playHeadless("2 d+d Right");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Three bursts give four records, as "d+d" is one burst and is sent at a single wait.
    ASSERT_EQ(run.trace.size(), 4u);
    const std::vector<std::string> keys = {"2", "d+d", "Right"};
    for (std::size_t i = 0; i < run.trace.size(); ++i) {
        const auto& r = run.trace[i];
        EXPECT_EQ(r["n"], i + 1);
        // A record holds the state at a wait together with the key then sent, so the effect of a
        // key shows in the record after it. The last wait got no key, and its field is null.
        if (i < keys.size()) {
            EXPECT_EQ(r["key"], keys[i]);
        } else {
            EXPECT_TRUE(r["key"].is_null());
        }
        EXPECT_EQ(r["screen"].size(), 25u);
        for (const auto& line : r["screen"]) {
            // Width is counted in cells, not bytes, because the box-drawing characters of the
            // screen take several bytes each in UTF-8.
            EXPECT_EQ(testing::cellsOf(line).size(), 40u) << line;
        }
        EXPECT_TRUE(r["tones"].is_array());
        EXPECT_TRUE(r["clock"].is_number_integer());
        for (const char* field :
             {"cardValue",    "cardSuit",      "deckOrder",     "deckTop",   "playerHand",
              "playerCount",  "computerHand",  "computerCount", "topCard",   "suitToMatch",
              "playerTotal",  "computerTotal", "wentOut",       "passCount", "keepTurn",
              "handPos",      "shownCount",    "cursorX",       "cursorY",   "soundSetting",
              "delaySetting", "lastKey",       "roundEndKey"}) {
            EXPECT_TRUE(r["state"].contains(field)) << field;
        }
    }
    EXPECT_EQ(run.trace[0]["state"]["cardValue"].size(), 44u);
    // The burst "d+d" drew two cards: the second d waited in the buffer.
    EXPECT_EQ(run.trace[2]["state"]["playerCount"], 9);
    // The player's turn empties lastKey before it waits for the next key.
    EXPECT_EQ(run.trace[2]["state"]["lastKey"], "");
    EXPECT_EQ(run.trace[3]["state"]["cursorX"], 21);
}

TEST(Harness, OutputsGoWhereAsked) {
    TempDir dir;
    auto run = runGame({"--headless", "--keys", "2", "--screenshot", dir / "shot.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string png = testing::readWhole(dir / "shot.png");
    // A PNG file opens with an eight-byte signature, so a longer file has something after it.
    // Stopping here also keeps the substr below within the string.
    ASSERT_GT(png.size(), 8u);
    // The first signature byte is not a letter; the letters PNG follow it at offsets 1 to 3.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto toStdout = runGame({"--headless", "--screen-text", "-"});
    EXPECT_NE(toStdout.out.find("Your Choice?"), std::string::npos);
}

TEST(Harness, OptionsAndBadValues) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* output;
    };
    for (const Case& c : std::vector<Case>{
             {"help", {"--help"}, 0, "usage: skelvandrium"},
             {"version", {"--version"}, 0, "skelvandrium "},
             {"unknown option",
              {"--fast"},
              2,
              "skelvandrium: unknown option '--fast' (try --help)\n"},
             {"bad time",
              {"--headless", "--time", "25:00:00"},
              2,
              "skelvandrium: bad value for --time: '25:00:00' (HH:MM:SS)\n"},
             {"bad key",
              {"--headless", "--keys", "2 Return"},
              2,
              "skelvandrium: bad key script for --keys: unknown key name 'Return' in burst "
              "'Return'\n"},
         }) {
        auto run = runGame(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        // Help and version text is expected on standard output with exit code 0, complaints on
        // standard error with exit code 2.
        std::string text = c.exitCode == 0 ? run.out : run.err;
        if (c.exitCode == 0) {
            // With position 0, rfind can match only at the very start, so this tests for a prefix.
            // The rest of the help text and the version number may change freely, while an error
            // message is compared whole.
            EXPECT_EQ(text.rfind(c.output, 0), 0u) << c.name << ": " << text;
        } else {
            EXPECT_EQ(text, c.output) << c.name;
        }
    }
}

TEST(Harness, KeysFileIsAScript) {
    TempDir dir;
    // Line breaks and indentation part bursts just as spaces do. The file starts a game and draws
    // twice, taking the hand from 7 cards to 9.
    std::ofstream(dir / "keys") << "2\nd\n  d\n";
    auto run = runGame({"--headless", "--keys-file", dir / "keys"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.trace.back()["state"]["playerCount"], 9);
}

TEST(Harness, BadGlyphDataEndsWithOneLine) {
    struct Case {
        const char* name;
        std::string bytes;  // "" writes no file
        const char* message;
    };
    std::string good = testing::readWhole(SKEL_BINARY_DIR "/data/pirnel.DAT");
    // The file is a 7-byte header and 1008 bytes of data. The cases below rely on these sizes: cut
    // to 500 bytes, it has 493 bytes of data left.
    ASSERT_EQ(good.size(), 1015u);
    std::string longer = good;
    // Bytes 5 and 6 hold the length, low byte first, so 0xF0 and 0x04 make 0x04F0, or 1264. The
    // 256 bytes added below make the file as long as it claims, so it is refused for the length
    // itself and not for being short.
    longer[5] = static_cast<char>(0xF0);
    longer[6] = 0x04;  // 1008 + 256
    longer += std::string(256, 'x');
    std::string wrongMagic = good;
    wrongMagic[0] = 0x00;
    for (const Case& c : std::vector<Case>{
             {"missing", "", "pirnel.DAT: cannot open: No such file or directory"},
             {"short header", good.substr(0, 4),
              "pirnel.DAT: too short for a memory-image header (4 bytes)"},
             {"short data", good.substr(0, 500), "pirnel.DAT: data is short: 493 of 1008 bytes"},
             {"not a memory image", wrongMagic,
              "pirnel.DAT: not a memory image (first byte 0x00, not 0xFD)"},
             {"length too large", longer,
              "pirnel.DAT: length field 1264 is not the expected 1008 bytes"},
         }) {
        TempDir dir;
        if (!c.bytes.empty()) std::ofstream(dir / "pirnel.DAT", std::ios::binary) << c.bytes;
        auto run = runGame({"--headless", "--keys", "2", "--data-dir", dir.path().string()});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        // The messages in the table start with the ten characters of "pirnel.DAT". They are cut
        // off here because the program names the file by its full path, which differs for each
        // folder.
        EXPECT_EQ(run.err, "skelvandrium: " + (dir / "pirnel.DAT") +
                               std::string(c.message).substr(10) + "\n")
            << c.name;
        // Loading fails before the first wait, so there is no record at all.
        EXPECT_TRUE(run.trace.empty()) << c.name;
    }
}

// Things that are no data file end the run like a bad one: one line, exit 1,
// and the outputs written, with no wait on a FIFO and no endless read.
TEST(Harness, DataFileThatIsNoRegularFileEndsWithOneLine) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* message;
    };
    // The device is reached through a symbolic link, and the message must tell what the link leads
    // to.
    for (const Case& c : std::vector<Case>{
             {"folder", [](const std::string& p) { fs::create_directory(p); },
              "not a regular file (a folder)"},
             {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
              "not a regular file (a FIFO)"},
             {"/dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
              "not a regular file (a device)"},
         }) {
        TempDir dir;
        // An ASSERT that fails inside one of these functions leaves only that function, so the run
        // below still takes place.
        c.make(dir / "pirnel.DAT");
        auto run =
            runGame({"--headless", "--keys", "2", "--data-dir", dir.path().string()}, "timeout 10");
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.err, "skelvandrium: " + (dir / "pirnel.DAT") + ": " + c.message + "\n")
            << c.name;
        EXPECT_TRUE(run.screen.empty()) << c.name << ": a run that never started wrote its screen";
    }
}

// A data folder named on the command line goes into the message with its
// control bytes shown, so an escape sequence in it cannot reach the terminal.
TEST(Harness, DataFolderWithControlBytesIsNamedPrintably) {
    TempDir dir;
    // The name holds a real escape byte and a real line break. In the expected message both appear
    // as a backslash, an x and two capital hex digits, which also keeps the message on one line.
    std::string folder = dir / "a\x1b[2Jb\nc";
    fs::create_directory(folder);
    auto run = runGame({"--headless", "--keys", "2", "--data-dir", folder});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "skelvandrium: " + (dir / "a\\x1B[2Jb\\x0Ac") +
                           "/pirnel.DAT: cannot open: No such file or directory\n");
}

TEST(Harness, ChoiceThreeHandsOverToTheHostProgramAfterTheOutputs) {
    TempDir dir;
    // A stand-in host program that shows what it found when it started.
    std::string host = dir / "tornvale";
    // The script counts the lines of the trace as it finds them on starting, so its answer of 2
    // shows that the trace was fully written before the hand-over.
    std::ofstream(host) << "#!/bin/sh\necho host started\ncat \"$SKEL_TRACE_COPY\" | wc -l\n";
    fs::permissions(host, fs::perms::owner_all);
    std::string trace = dir / "trace.jsonl";
    auto run = runGame({"--headless", "--keys", "x 3", "--trace", trace},
                       "PATH=" + dir.path().string() + ":/usr/bin:/bin SKEL_TRACE_COPY=" + trace);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "host started\n2\n");
    // The menu echoed the choice before handing over.
    ASSERT_EQ(run.screen.size(), 25u);
    EXPECT_EQ(run.screen[14], "     ║      Your Choice? 3      ║       ");
}

// Without a host program, choice 3 is a quit: exit 0, one line, and the
// outputs of the run written as for any other end.
TEST(Harness, MissingHostProgramEndsAsAQuitWithOneLine) {
    TempDir dir;
    std::string trace = dir / "trace.jsonl";
    auto run =
        runGame({"--headless", "--keys", "x 3", "--trace", trace}, "PATH=" + dir.path().string());
    // PATH holds nothing but the empty temporary folder, so a host program installed on the test
    // machine cannot be started by chance.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "skelvandrium: tornvale is not on PATH; quitting\n");
    ASSERT_EQ(run.screen.size(), 25u);
    EXPECT_EQ(run.screen[14], "     ║      Your Choice? 3      ║       ");
    std::ifstream written(trace);
    std::string line;
    int records = 0;
    while (std::getline(written, line)) ++records;
    // The same keys leave the same two records as when a host program is there to take over.
    EXPECT_EQ(records, 2);
}

}  // namespace
}  // namespace skel
