#include "TempDir.h"

#include "settings/IniFile.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// These failures hold for root as well, which ignores permission bits: a
// directory or a FIFO in the file's place, a missing directory, a link
// loop, a file size limit.
class IniFailureTest : public TempDirTest {
protected:
    // Writes a value to the file at path and expects Close to fail with a
    // reason that contains expected.
    static void ExpectCloseFails(const std::string& path, const std::string& expected)
    {
        IniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("FORM1", "POSX", -7), -7);
        ini.WriteInteger("FORM1", "POSX", 1);
        std::string error;
        EXPECT_FALSE(ini.Close(&error));
        EXPECT_NE(error.find(expected), std::string::npos) << "reason: " << error;
    }
};

TEST_F(IniFailureTest, DirectoryInThePlaceOfTheFile)
{
    fs::create_directory(PathOf());
    ExpectCloseFails(PathOf(), PathOf());
    EXPECT_TRUE(fs::is_directory(PathOf()));
    EXPECT_EQ(Listing(), std::vector<std::string>{"Korbello.ini"});
}

TEST_F(IniFailureTest, FifoInThePlaceOfTheFileNeitherHangsNorIsReplaced)
{
    ASSERT_EQ(::mkfifo(PathOf().c_str(), 0644), 0);
    ExpectCloseFails(PathOf(), "not a regular file");
    EXPECT_TRUE(fs::is_fifo(PathOf()));
}

TEST_F(IniFailureTest, MissingDirectory)
{
    ExpectCloseFails(PathOf("missing/Korbello.ini"), std::strerror(ENOENT));
    EXPECT_EQ(Listing(), std::vector<std::string>{});
}

TEST_F(IniFailureTest, SymbolicLinkLoop)
{
    fs::create_symlink("Korbello.ini", PathOf());
    ExpectCloseFails(PathOf(), std::strerror(ELOOP));
    EXPECT_TRUE(fs::is_symlink(PathOf()));
}

// Files cannot grow past 2 KiB, room enough for the death test's capture
// of the reason but not for the 20 KiB file, so writing the temporary fails
// with EFBIG. Exits 0 when Close reported the failure.
[[noreturn]] void CloseUnderFileSizeLimit(const std::string& path)
{
    const rlimit limit{2048, 2048};
    ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    IniFile ini(path);
    for (int i = 0; i < 100; ++i)
        ini.WriteString("FORM1", "NOTE" + std::to_string(i), std::string(200, 'x'));
    std::string error;
    const bool closed = ini.Close(&error);
    std::fputs(error.c_str(), stderr);
    std::_Exit(closed ? 1 : 0);
}

TEST_F(IniFailureTest, WriteFailingHalfwayLeavesTheOldFileWhole)
{
    const std::string original = "[FORM1]\nPOSX=5\n\n";
    WriteBytes(original);
    // In a child, since the limit holds for the whole process.
    EXPECT_EXIT(CloseUnderFileSizeLimit(PathOf()), ::testing::ExitedWithCode(0), std::strerror(EFBIG));
    EXPECT_EQ(ReadBytes(), original);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Korbello.ini"});
}

// Three complete files the rewriting child and the test agree on: same
// sections and keys, so each rewrite yields exactly one of them whatever the
// file held before.
std::string Contents(char fill)
{
    std::string text;
    for (int s = 0; s < 8; ++s) {
        text += "[VolumeCtrl" + std::to_string(s) + "]\n";
        for (int k = 0; k < 8; ++k)
            text += "Key" + std::to_string(k) + "=" + std::string(200, fill) + "\n";
        text += "\n";
    }
    return text;
}

void Rewrite(const std::string& path, char fill)
{
    IniFile ini(path);
    for (int s = 0; s < 8; ++s) {
        for (int k = 0; k < 8; ++k)
            ini.WriteString("VolumeCtrl" + std::to_string(s), "Key" + std::to_string(k), std::string(200, fill));
    }
    ini.Close();
}

TEST_F(IniFailureTest, KilledWriterLeavesOneWholeFile)
{
    Rewrite(PathOf(), 'o');
    const std::string valid[] = {Contents('o'), Contents('a'), Contents('b')};
    ASSERT_EQ(ReadBytes(), valid[0]);
    auto isValid = [&](const std::string& bytes) {
        return bytes == valid[0] || bytes == valid[1] || bytes == valid[2];
    };

    std::mt19937 random(20240611);
    for (int kill = 0; kill < 6; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < 1000; ++i)
                Rewrite(PathOf(), i % 2 == 0 ? 'a' : 'b');
            std::_Exit(0);
        }
        // Read all the while the child writes, then kill it at a random moment.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::microseconds(500 + random() % 150000);
        bool readersSawWholeFiles = true;
        while (readersSawWholeFiles && std::chrono::steady_clock::now() < deadline)
            readersSawWholeFiles = isValid(ReadBytes());
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(readersSawWholeFiles) << "a reader saw a partial file";
        EXPECT_TRUE(isValid(ReadBytes())) << "after kill " << kill;
        IniFile reread(PathOf());
        EXPECT_TRUE(isValid(reread.Serialize()));
    }
}

}  // namespace
