// New files are taken under names nobody holds, and replaced outputs are
// replaced whole, through the links that lead to them.

#include "host/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace skel {
namespace {

namespace fs = std::filesystem;

// Checks writing a new file under a free name and replacing an existing output, both against real
// files in a temporary folder. Each test gets that folder empty from SetUp and loses it in
// TearDown; the process id in its name keeps runs side by side apart. The calls under test report
// failure through their result and an error text, so the tests compare both and then look at what
// is left on disk.
class OutputFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skel-output-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string contents(const std::string& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(OutputFile, ANewFileNeverTakesOrFollowsANameThatIsThere) {
    std::ofstream(path("shot.png")) << "mine";
    fs::create_symlink(path("elsewhere"), path("shot-2.png"));
    std::string error;
    std::string written = writeNewFile(dir_.string(), "shot", ".png", "picture", error);
    EXPECT_EQ(written, path("shot-3.png")) << error;
    EXPECT_EQ(contents(path("shot-3.png")), "picture");
    EXPECT_EQ(contents(path("shot.png")), "mine");
    EXPECT_FALSE(fs::exists(path("elsewhere"))) << "written through a dangling link";

    // Without write permission no name can be created in the folder. Root is not held back by the
    // mode, so the check is skipped for it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    if (geteuid() != 0) {
        EXPECT_EQ(writeNewFile(dir_.string(), "shot", ".png", "x", error), "");
        EXPECT_EQ(error, "Permission denied");
    }
    // Write permission must come back before TearDown, which could not otherwise empty the folder.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(writeNewFile(path("no-folder"), "shot", ".png", "x", error), "");
    EXPECT_EQ(error, "No such file or directory");
}

TEST_F(OutputFile, AReplacedOutputIsTheFileALinkLeadsTo) {
    std::ofstream(path("target")) << "old";
    ::chmod(path("target").c_str(), 0640);
    fs::create_symlink(path("target"), path("link"));
    std::string error;
    ASSERT_TRUE(replaceOutput(path("link"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_EQ(contents(path("target")), "new");
    // Mode 0640 set on the old file must survive the replacement.
    EXPECT_EQ(fs::status(path("target")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "a new file was left beside the output";

    // Made only after the count above, which allows just the target and its link.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(replaceOutput(path("fifo"), "x", error));
    EXPECT_EQ(error, "a FIFO with no reader");
}

}  // namespace
}  // namespace skel
