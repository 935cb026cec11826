// Where the virtual card keeps its values without a state file named: in
// the user's runtime or cache directory, never under a fixed name in /tmp;
// and never through a symbolic link that another user planted.

#include "VirtualCardFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class StatePlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The card's configuration as installed: no state file named.
        const std::string text = std::regex_replace(Contents(KORBELLO_VCARD_TOOL_CONF), std::regex("state \"[^\"]*\""),
                                                    "state \"\"");
        ASSERT_NE(text.find("state \"\""), std::string::npos);
        conf = directory.PathOf("vcard.conf");
        std::ofstream(conf) << text;
    }

    // amixer sets Master on the card with the environment given.
    ToolRun SetMaster(const std::string& environment)
    {
        return RunCommand("env -u KORBELLO_VCARD_STATE -u KORBELLO_VCARD_CARD -u XDG_RUNTIME_DIR -u XDG_CACHE_HOME "
                     "ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:" + conf + " " + environment +
                     " amixer -D korbello cset name='Master Playback Volume' 7");
    }

    TempDir directory{"state-place"};
    std::string conf;
};

TEST_F(StatePlaceTest, TheDefaultIsInTheRuntimeDirectoryElseTheCacheDirectory)
{
    const std::string runtime = directory.PathOf("run");
    ASSERT_TRUE(fs::create_directory(runtime));
    const ToolRun inRuntime = SetMaster("XDG_RUNTIME_DIR=" + runtime + " HOME=" + directory.Path());
    ASSERT_EQ(inRuntime.exitCode, 0) << inRuntime.output;
    EXPECT_TRUE(fs::is_regular_file(runtime + "/korbello-vcard.state"));

    const ToolRun inCache = SetMaster("XDG_CACHE_HOME=" + directory.PathOf("cache") + " HOME=" + directory.Path());
    ASSERT_EQ(inCache.exitCode, 0) << inCache.output;
    EXPECT_TRUE(fs::is_regular_file(directory.PathOf("cache") + "/korbello-vcard.state"));

    const ToolRun inHome = SetMaster("HOME=" + directory.Path());
    ASSERT_EQ(inHome.exitCode, 0) << inHome.output;
    EXPECT_TRUE(fs::is_regular_file(directory.PathOf(".cache") + "/korbello-vcard.state"));
}

// The state file named through a link: the user's own is followed, one of
// another user's is refused in words and the file behind it left alone.
TEST_F(StatePlaceTest, AStateFileIsOpenedThroughTheUsersOwnLinksOnly)
{
    const std::string target = directory.PathOf("elsewhere.state");
    const std::string link = directory.PathOf("card.state");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    const ToolRun own = SetMaster("KORBELLO_VCARD_STATE=" + link);
    ASSERT_EQ(own.exitCode, 0) << own.output;
    EXPECT_TRUE(fs::is_regular_file(target));

    if (geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs the tests to run as root";
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
    const std::string before = Contents(target);
    const ToolRun planted = SetMaster("KORBELLO_VCARD_STATE=" + link);
    EXPECT_NE(planted.exitCode, 0);
    EXPECT_NE(planted.output.find("state file " + link + ": a symbolic link of another user (65534)"), std::string::npos)
        << planted.output;
    EXPECT_EQ(Contents(target), before);
}

}  // namespace
