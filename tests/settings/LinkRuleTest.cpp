// Files of ours are written through a symbolic link only when the user made
// it, outside a sticky directory of someone else's: a link planted by
// another user (in /tmp, say) must not send our write, or root's, to a file
// of their choice.

#include "TempDir.h"

#include "settings/FileAccess.h"
#include "settings/LinkRule.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct LinkCase {
    const char* what;
    bool linkOfAnother;      // the link belongs to another user (root only)
    bool stickyDirectory;    // the link lies in a sticky directory ...
    bool directoryOfAnother; // ... of another user's (root only)
    const char* refusal;     // empty: the write goes through
};

const LinkCase LinkCases[] = {
    {"the user's own link", false, false, false, ""},
    {"the user's own link in their own sticky directory", false, true, false, ""},
    {"another user's link", true, false, false, "a symbolic link of another user (65534), not written through"},
    {"a link in another user's sticky directory", false, true, true, "a shared directory that is not ours, not written through"},
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.what;
}

class LinkRuleTest : public ::testing::TestWithParam<LinkCase> {
protected:
    TempDir directory{"links"};
};

TEST_P(LinkRuleTest, WritesThroughTheUsersOwnLinksOnly)
{
    const LinkCase& c = GetParam();
    if ((c.linkOfAnother || c.directoryOfAnother) && geteuid() != 0)
        GTEST_SKIP() << "a link or directory of another user needs the tests to run as root";
    const std::string target = directory.PathOf("dotfiles.ini");
    std::ofstream(target) << "old\n";
    const std::string folder = directory.PathOf("home");
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string link = folder + "/Korbello.ini";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    if (c.linkOfAnother) {
        ASSERT_EQ(lchown(link.c_str(), Nobody, Nobody), 0);
    }
    if (c.stickyDirectory) {
        ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    }
    if (c.directoryOfAnother) {
        ASSERT_EQ(chown(folder.c_str(), Nobody, Nobody), 0);
    }

    std::string reason;
    const WriteResult result = WriteWholeFile(link, "new\n", &reason);
    if (std::string(c.refusal).empty()) {
        EXPECT_EQ(LinkRefusal(link), "");
        EXPECT_EQ(result, WriteResult::Replaced) << reason;
        EXPECT_EQ(Contents(target), "new\n");
        EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    } else {
        EXPECT_EQ(result, WriteResult::Failed);
        EXPECT_NE(reason.find(link + ": "), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
        EXPECT_EQ(Contents(target), "old\n") << "the file behind the link is left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Links, LinkRuleTest, ::testing::ValuesIn(LinkCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// A link of the user's own may lead on to one that another user planted.
TEST(LinkChain, EveryLinkOnTheWayCounts)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs the tests to run as root";
    TempDir directory{"chain"};
    const std::string target = directory.PathOf("victim");
    const std::string planted = directory.PathOf("planted");
    const std::string own = directory.PathOf("own");
    std::ofstream(target) << "old\n";
    ASSERT_EQ(symlink(target.c_str(), planted.c_str()), 0);
    ASSERT_EQ(lchown(planted.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(symlink(planted.c_str(), own.c_str()), 0);
    EXPECT_EQ(LinkRefusal(own), "");
    EXPECT_NE(LinkChainRefusal(own).find(planted + ": a symbolic link of another user"), std::string::npos);
    std::string reason;
    EXPECT_EQ(WriteWholeFile(own, "new\n", &reason), WriteResult::Failed);
    EXPECT_EQ(Contents(target), "old\n");
}

}  // namespace
