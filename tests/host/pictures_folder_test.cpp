/*
 * Checks how the pictures folder and the screenshot folder are chosen from the environment and the
 * user-dirs.dirs file. The fixture builds a throwaway home folder and hands picturesFolder a
 * lookup into its own map, so the real user's variables and files play no part. Tests write a file
 * or change the map, then call pictures() again and compare the path.
 */
#include "host/pictures_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace skel {
namespace {

namespace fs = std::filesystem;

// A home folder of its own with an optional user-dirs.dirs, and an
// environment that only the test fills.
class PicturesFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name keeps the fixture's tests out of each other's folders, and the removal
        // below clears what an interrupted run left behind.
        home_ =
            fs::temp_directory_path() /
            ("skel-pictures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home_);
        fs::create_directories(home_ / ".config");
        env_["HOME"] = home_.string();
    }
    void TearDown() override { fs::remove_all(home_); }

    void writeUserDirs(const fs::path& folder, const std::string& text) {
        fs::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next lookup. Opening it truncates, which lets the case loop reuse one file.
        std::ofstream(folder / "user-dirs.dirs") << text;
    }

    std::string pictures() {
        // Answers like getenv, with nullptr for an unset name. The pointer reaches into env_, so
        // it holds only until that entry changes.
        return picturesFolder([this](const char* name) -> const char* {
            auto found = env_.find(name);
            return found == env_.end() ? nullptr : found->second.c_str();
        });
    }

    fs::path home_;
    std::map<std::string, std::string> env_;
};

TEST_F(PicturesFolderTest, FollowsTheUserDirsFile) {
    struct Case {
        const char* name;
        std::string file;
        std::string want;  // relative to the home folder when not absolute
    };
    const std::string header = "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
    for (const Case& c : {
             Case{"home relative", header + "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder"},
             Case{"absolute", header + "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
             Case{"indented, trailing blanks", "  XDG_PICTURES_DIR=\"$HOME/Images\"  \n", "Images"},
             Case{"the last one wins",
                  "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n", "New"},
             Case{"home itself", "XDG_PICTURES_DIR=\"$HOME\"\n", ""},
             Case{"commented out", "#XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Pictures"},
             Case{"unquoted is not the format", "XDG_PICTURES_DIR=$HOME/Bilder\n", "Pictures"},
             Case{"relative is not the format", "XDG_PICTURES_DIR=\"Bilder\"\n", "Pictures"},
             Case{"no such entry", header, "Pictures"},
         }) {
        writeUserDirs(home_ / ".config", c.file);
        // An absolute path stands as it is, and Bilder becomes a folder under home. The empty case
        // needs its own branch because joining an empty path would add a trailing slash.
        std::string want = c.want.starts_with("/") ? c.want
                           : c.want.empty()        ? home_.string()
                                                   : (home_ / c.want).string();
        EXPECT_EQ(pictures(), want) << c.name;
    }
}

TEST_F(PicturesFolderTest, ConfigHomeVariableAndFallbacks) {
    writeUserDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/FromDefault\"\n");
    writeUserDirs(home_ / "elsewhere", "XDG_PICTURES_DIR=\"$HOME/FromConfigHome\"\n");
    env_["XDG_CONFIG_HOME"] = (home_ / "elsewhere").string();
    EXPECT_EQ(pictures(), (home_ / "FromConfigHome").string());

    // XDG_CONFIG_HOME still names the emptied folder, and the file in .config is still there. The
    // variable's answer shows that the lookup does not go back to FromDefault.
    fs::remove(home_ / "elsewhere" / "user-dirs.dirs");
    env_["XDG_PICTURES_DIR"] = "/from/the/environment";
    EXPECT_EQ(pictures(), "/from/the/environment") << "the file is missing: the variable";

    env_.erase("XDG_PICTURES_DIR");
    EXPECT_EQ(pictures(), (home_ / "Pictures").string()) << "neither: Pictures in the home";

    env_.clear();
    EXPECT_EQ(pictures(), "") << "no home at all";
}

TEST(ScreenshotFolder, AskedFolderThenPicturesThenCurrent) {
    // This home does not exist on disk, so the expected path below has to come from the names
    // alone.
    auto homeOnly = [](const char* name) -> const char* {
        return std::string(name) == "HOME" ? "/nonexistent-home" : nullptr;
    };
    auto nothing = [](const char*) -> const char* { return nullptr; };
    EXPECT_EQ(screenshotFolder("shots", homeOnly), "shots");
    EXPECT_EQ(screenshotFolder("", homeOnly), "/nonexistent-home/Pictures/Skelvandrium");
    EXPECT_EQ(screenshotFolder("", nothing), "") << "no home is no folder, not the current one";
}

}  // namespace
}  // namespace skel
