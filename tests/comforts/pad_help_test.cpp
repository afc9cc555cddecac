// What the README's pad table, --help and the page's key help say a pad's
// button does is what the pad table makes of it: a button moved in the table
// and not in the help fails here.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "comforts/pad_keys.h"
#include "host/run_options.h"
#include "tests/support/key_names.h"

namespace skel {
namespace {

using testing::scriptOf;

struct Button {
    PadButton button;
    const char* readme;  // the row's first cell
    const char* name;    // as --help and the page name it
};
constexpr std::array<Button, 6> kButtons = {{{PadButton::A, "A (bottom)", "A"},
                                             {PadButton::B, "B (right)", "B"},
                                             {PadButton::X, "X (left)", "X"},
                                             {PadButton::Y, "Y (top)", "Y"},
                                             {PadButton::Back, "Back (Select)", "Back"},
                                             {PadButton::Start, "Start", "Start"}}};

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|')) {
        std::size_t first = cell.find_first_not_of(' ');
        std::size_t last = cell.find_last_not_of(' ');
        out.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return out;
}

// The table's rows by their first cell.
std::map<std::string, std::vector<std::string>> readmePadRows() {
    std::map<std::string, std::vector<std::string>> rows;
    std::stringstream readme(fileText(std::string(SKEL_SOURCE_DIR) + "/README.md"));
    std::string line;
    bool inTable = false;
    while (std::getline(readme, line)) {
        if (line.starts_with("| Button | Menu |")) inTable = true;
        if (!inTable) continue;
        if (!line.starts_with("|")) break;
        std::vector<std::string> row = cells(line);
        rows[row.front()] = std::vector<std::string>(row.begin() + 1, row.end());
    }
    return rows;
}

// A cell as the keys it says: "any key" is the Space the pad types for it,
// "the digit shown" the delay question's current digit (4 here).
std::string cellAsScript(const std::string& cell) {
    if (cell == "any key") return "Space";
    if (cell == "the digit shown") return "4";
    return cell;
}

TEST(PadHelp, TheReadmeTableIsThePadTable) {
    const std::array<Prompt, 7> columns = {Prompt::Menu,        Prompt::Turn,  Prompt::Suit,
                                           Prompt::Quit,        Prompt::Delay, Prompt::Continue,
                                           Prompt::AnotherRound};
    std::map<std::string, std::vector<std::string>> rows = readmePadRows();
    ASSERT_FALSE(rows.empty()) << "no pad table in the README";
    for (const Button& b : kButtons) {
        ASSERT_TRUE(rows.contains(b.readme)) << b.readme;
        const std::vector<std::string>& row = rows.at(b.readme);
        ASSERT_EQ(row.size(), columns.size()) << b.readme;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(cellAsScript(row[i]), scriptOf(keysForPad(columns[i], PadView{4}, b.button)))
                << b.readme << " at " << promptName(columns[i]);
        }
    }
}

// The text of HTML as a screen reader has it: the tags left out, each run
// of white space one blank.
std::string readText(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<' || c == '>') {
            inTag = c == '<';
            continue;
        }
        if (inTag) continue;
        bool blank = c == ' ' || c == '\n';
        if (blank && (text.empty() || text.back() == ' ')) continue;
        text += blank ? ' ' : c;
    }
    return text;
}

// Each button's key in a turn stands on the --help line of that key, as
// "KEY or pad BUTTON", and in the page's key help beside its key, as
// "KEY/BUTTON WORD" ("pad" said only to a screen reader), whether or not a
// pad is there.
TEST(PadHelp, HelpAndPageNameEachButtonBesideItsKey) {
    const std::map<std::string, std::string> pageWords = {{"Enter", "lays"}, {"H", "help"},
                                                          {"D", "draws"},    {"S", "sound"},
                                                          {"P", "delay"},    {"Q", "quit"}};
    std::string usage = usageText();
    std::string page = fileText(std::string(SKEL_SOURCE_DIR) + "/host/web/page/index.html");
    std::size_t keyList = page.find("<p id=\"key-list\">");
    ASSERT_NE(keyList, std::string::npos) << "no key help on the page";
    page = page.substr(keyList, page.find("</p>", keyList) - keyList);
    EXPECT_EQ(page.find(" hidden>"), std::string::npos) << "a part of the key help is hidden";
    page = readText(page);
    for (const Button& b : kButtons) {
        std::string key = scriptOf(keysForPad(Prompt::Turn, PadView{4}, b.button));
        ASSERT_TRUE(pageWords.contains(key)) << b.name << " is " << key;
        EXPECT_NE(usage.find("\n  " + key + " or pad " + b.name + " "), std::string::npos)
            << b.name << " as " << key << " in:\n"
            << usage;
        EXPECT_NE(page.find(key + "/pad " + b.name + " " + pageWords.at(key)), std::string::npos)
            << b.name << " as " << key << " on the page: " << page;
    }
}

}  // namespace
}  // namespace skel
