/*
 * Checks the bytes that reach the disk when an IniFile is closed. Writes gather in memory and go
 * out together on Close, or in the destructor when Close was not called; a cycle that changes no
 * value leaves an existing file untouched. The tests compare the file's whole content and, where
 * text alone would not tell, also its inode, modification time, mode or the directory listing.
 */
#include "TempDir.h"

#include "settings/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class IniWriteTest : public TempDirTest {
protected:
    // So far back that any write during the test gives a different time, however coarse the file
    // system's clock is.
    static constexpr time_t OldTime = 946684800;  // 2000-01-01

    // The settings file with these bytes, last changed long ago.
    void WriteOldFile(std::string_view bytes)
    {
        WriteBytes(bytes);
        const struct timespec times[2] = {{OldTime, 0}, {OldTime, 0}};
        // Comes after WriteBytes, which sets the time to now. A failing ASSERT leaves this helper
        // but not the test that called it.
        ASSERT_EQ(::utimensat(AT_FDCWD, PathOf().c_str(), times, 0), 0);
    }

    struct stat FileStatus() const
    {
        struct stat info {};
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        // After a failure the caller gets the zeroed struct.
        EXPECT_EQ(::stat(PathOf().c_str(), &info), 0);
        return info;
    }
};

TEST_F(IniWriteTest, NewFileHasHeadersKeysInOrderAndAnEmptyLineAfterEachSection)
{
    IniFile ini(PathOf());
    ini.WriteInteger("FORM1", "POSX", 10);
    ini.WriteInteger("FORM1", "POSY", -3);
    ini.WriteBool("OPTIONS", "MASTERMODE", true);
    ini.WriteBool("OPTIONS", "STACKVERTICAL", false);
    ini.WriteString("OPTIONS", "BACKGROUND", "$8000001A");
    // Written after the OPTIONS keys but expected under FORM1: a key joins the end of its section,
    // wherever the write comes in the sequence.
    ini.WriteInteger("FORM1", "WIDTH", INT32_MIN);
    std::string error = "untouched";
    EXPECT_TRUE(ini.Close(&error));
    // Close leaves the string alone on success, so its result and not the text has to be checked.
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(ReadBytes(),
              "[FORM1]\nPOSX=10\nPOSY=-3\nWIDTH=-2147483648\n\n"
              "[OPTIONS]\nMASTERMODE=True\nSTACKVERTICAL=False\nBACKGROUND=$8000001A\n\n");
    EXPECT_EQ(Listing(), std::vector<std::string>{"Korbello.ini"});
}

TEST_F(IniWriteTest, RewriteKeepsPlacesAndUnknownKeysAndDropsComments)
{
    // The second [form1] merges into the first, and its POSY=7 wins over 6. The byte order mark,
    // both comments and the line without an equals sign are lost, and CR LF becomes LF. The empty
    // section stays, while NEW goes to the end.
    WriteBytes("\xEF\xBB\xBF; my settings\r\n"
               "[form1]\r\n"
               "posx=5\r\n"
               "POSY=6\r\n"
               "# a note\r\n"
               "Custom =  kept value \r\n"
               "not a key line\r\n"
               "[OPTIONS]\r\n"
               "MASTERMODE=True\r\n"
               "[VolumeCtrl2]\r\n"
               "[form1]\r\n"
               "POSY=7\r\n");
    IniFile ini(PathOf());
    ini.WriteInteger("FORM1", "POSX", 100);
    ini.WriteBool("OPTIONS", "SORTREVERSED", true);
    ini.WriteBool("OPTIONS", "MASTERMODE", false);
    ini.WriteString("NEW", "K", "v");
    ASSERT_TRUE(ini.Close());
    // Written names take the program's spelling; the others stay as the user typed them.
    EXPECT_EQ(ReadBytes(),
              "[FORM1]\nPOSX=100\nPOSY=7\nCustom=kept value\n\n"
              "[OPTIONS]\nMASTERMODE=False\nSORTREVERSED=True\n\n"
              "[VolumeCtrl2]\n\n"
              "[NEW]\nK=v\n\n");
}

TEST_F(IniWriteTest, SerializeIsWhatCloseWrites)
{
    WriteBytes("[A]\nX=1\n");
    IniFile ini(PathOf());
    ini.WriteInteger("B", "Y", 2);
    // Taken before Close, so it must already include the pending write to B.
    const std::string text = ini.Serialize();
    EXPECT_EQ(text, "[A]\nX=1\n\n[B]\nY=2\n\n");
    ASSERT_TRUE(ini.Close());
    EXPECT_EQ(ReadBytes(), text);
}

TEST_F(IniWriteTest, NothingWrittenLeavesBytesAndTimeAlone)
{
    // Deliberately unlike what the writer produces: with a comment, blanks, CR LF and an odd line,
    // any rewrite would change the bytes.
    const std::string original = "; comment\r\n[FORM1]\r\n  POSX = 5\r\nodd line\r\n";
    WriteOldFile(original);
    {
        IniFile ini(PathOf());
        EXPECT_EQ(ini.ReadInteger("FORM1", "POSX", 0), 5);
        EXPECT_TRUE(ini.Close());
    }
    {
        IniFile forgotten(PathOf());  // the destructor closes
        EXPECT_TRUE(forgotten.ReadBool("OPTIONS", "MASTERMODE", true));
    }
    EXPECT_EQ(FileStatus().st_mtim.tv_sec, OldTime);
    EXPECT_EQ(ReadBytes(), original);
}

// The window's own move and resize store the values the file holds: such
// a write leaves the file alone, with no rename and no new time.
TEST_F(IniWriteTest, WritingTheValuesTheFileHoldsLeavesTheFileAlone)
{
    const std::string original = "[FORM1]\nPOSX=5\nPOSY=7\n\n";
    WriteOldFile(original);
    const struct stat before = FileStatus();
    {
        IniFile ini(PathOf());
        ini.WriteInteger("FORM1", "POSX", 5);
        ini.WriteInteger("FORM1", "POSY", 7);
        EXPECT_TRUE(ini.Close());
        EXPECT_EQ(ini.InPlaceReason(), "");
    }
    const struct stat after = FileStatus();
    // A file replaced by rename would have another inode, and one written in place would have a
    // new time; the two checks together rule out both.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, OldTime);
    EXPECT_EQ(ReadBytes(), original);

    // One value more is a real change and is written.
    IniFile ini(PathOf());
    ini.WriteInteger("FORM1", "POSX", 6);
    EXPECT_TRUE(ini.Close());
    EXPECT_EQ(ReadBytes(), "[FORM1]\nPOSX=6\nPOSY=7\n\n");
}

TEST_F(IniWriteTest, DestructorWritesWhenCloseWasForgotten)
{
    {
        IniFile ini(PathOf());
        ini.WriteBool("OPTIONS", "HIDEUNUSEDCTRLS", true);
    }
    EXPECT_EQ(ReadBytes(), "[OPTIONS]\nHIDEUNUSEDCTRLS=True\n\n");
}

TEST_F(IniWriteTest, SecondCloseDoesNotWriteAgain)
{
    IniFile ini(PathOf());
    ini.WriteInteger("S", "K", 1);
    ASSERT_TRUE(ini.Close());
    // The object still holds K=1. Neither the second Close nor the destructor at the end of the
    // test may put it back over this text.
    WriteBytes("changed by someone else");
    EXPECT_TRUE(ini.Close());
    EXPECT_EQ(ReadBytes(), "changed by someone else");
}

TEST_F(IniWriteTest, StringsAreCutAndKeptOnOneLine)
{
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xC3\xA9";
    IniFile ini(PathOf());
    ini.WriteString("S", "Long", std::string(300, 'a'));
    ini.WriteString("S", "Accents", accents);
    // Each line end character becomes a blank, so \r\n leaves two. The later equals sign may stay
    // because a value starts after the first one on its line.
    ini.WriteString("S", "Lines", "one\ntwo\r\nthree=3\r[X]");
    ini.WriteString("S", "Blanks", "  padded  ");
    ini.WriteString("S", "Empty", "");
    ASSERT_TRUE(ini.Close());
    EXPECT_EQ(ReadBytes(), "[S]\nLong=" + std::string(255, 'a') + "\nAccents=" + accents.substr(0, 254) +
                               "\nLines=one two  three=3 [X]\nBlanks=padded\nEmpty=\n\n");

    IniFile reread(PathOf());
    EXPECT_EQ(reread.ReadString("S", "Long", ""), std::string(255, 'a'));
    EXPECT_EQ(reread.ReadString("S", "Lines", ""), "one two  three=3 [X]");
    EXPECT_EQ(reread.ReadString("S", "Empty", "default"), "");
    // [X] stayed inside the value and did not turn into a section header.
    EXPECT_EQ(reread.ReadString("X", "Lines", "none"), "none");
}

TEST_F(IniWriteTest, WritesThroughASymbolicLink)
{
    fs::create_directory(PathOf("dotfiles"));
    WriteBytes("[A]\nX=1\n", "dotfiles/Korbello.ini");
    // The relative target is resolved from the directory that holds the link, not from the working
    // directory.
    fs::create_symlink("dotfiles/Korbello.ini", PathOf());
    IniFile ini(PathOf());
    EXPECT_EQ(ini.ReadInteger("A", "X", 0), 1);
    ini.WriteInteger("A", "X", 2);
    ASSERT_TRUE(ini.Close());
    EXPECT_TRUE(fs::is_symlink(PathOf()));
    EXPECT_EQ(ReadBytes("dotfiles/Korbello.ini"), "[A]\nX=2\n\n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Korbello.ini", "dotfiles"}));
}

TEST_F(IniWriteTest, ADanglingSymbolicLinkGetsItsFile)
{
    fs::create_directory(PathOf("dotfiles"));
    // The target's directory exists but the file does not. Close has to create it there and leave
    // the link in place.
    fs::create_symlink(PathOf("dotfiles/Korbello.ini"), PathOf());
    IniFile ini(PathOf());
    ini.WriteInteger("A", "X", 3);
    ASSERT_TRUE(ini.Close());
    EXPECT_TRUE(fs::is_symlink(PathOf()));
    EXPECT_EQ(ReadBytes("dotfiles/Korbello.ini"), "[A]\nX=3\n\n");
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Drops the file type bits and keeps the permission, set-id and sticky bits.
    return info.st_mode & 07777;
}

TEST_F(IniWriteTest, NewFileFollowsTheUmaskAndAnOldFileKeepsItsMode)
{
    // The umask belongs to the whole process, so it is put back before the checks. 0666 without
    // the bits of 027 gives 0640 for the new file. Under 022 a fresh file would get 0644, so
    // finding 0600 on the old one shows that its mode was carried over.
    const mode_t saved = ::umask(027);
    {
        IniFile ini(PathOf("new.ini"));
        ini.WriteInteger("S", "K", 1);
        EXPECT_TRUE(ini.Close());
    }
    ::umask(022);
    WriteBytes("[S]\nK=1\n", "private.ini");
    ::chmod(PathOf("private.ini").c_str(), 0600);
    {
        IniFile ini(PathOf("private.ini"));
        ini.WriteInteger("S", "K", 2);
        EXPECT_TRUE(ini.Close());
    }
    ::umask(saved);
    EXPECT_EQ(ModeOf(PathOf("new.ini")), 0640u);
    EXPECT_EQ(ModeOf(PathOf("private.ini")), 0600u);
    EXPECT_EQ(ReadBytes("private.ini"), "[S]\nK=2\n\n");
}

}  // namespace
