/*
 * Checks how a tagged comment block is found in a source text, line by line. A table of small
 * texts is run along both routes: ReadCommentBlock straight from a file, and ReadSourceText
 * followed by FindCommentBlock, which must agree. The remaining tests cover what the table cannot
 * show: appending to existing lines, missing and unreadable files, overlong lines and random
 * bytes.
 */
#include "diag/CommentBlock.h"

#include "TempDir.h"

#include <random>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// One text, the tag looked for in it and the lines that must come back; name only labels a
// failure. An empty expected list means that no block matches.
struct BlockCase {
    const char* name;
    std::string text;
    const char* tag;
    std::vector<std::string> expected;
};

// The results include the tag line and leave out the opening line and the closing "*)". A heading
// that ends an unclosed block is kept, however. The texts with a NUL byte carry the s suffix,
// because a plain literal would be cut at that byte when converted to a string.
const BlockCase BlockCases[] = {
    {"tag line after an opening line, up to the closing line",
     "(*\n  CHANGE LOG\nV0.82 first\n\n  indented\n*)\nrest\n", "Change",
     {"  CHANGE LOG", "V0.82 first", "", "  indented"}},
    {"an opening line with a leading blank opens nothing", " (*\nChange\nx\n*)\n", "Change", {}},
    {"a unit heading opens a block", "unit Unit1;\nChange history\nv1\n*)\n", "Change", {"Change history", "v1"}},
    {"library and program headings, any case", "PROGRAM Korbello;\nchange\nv1\n*)\n", "Change", {"change", "v1"}},
    {"ToDo and a colon is the ToDo tag", "(*\nToDo:\n- one\n*)\n", "ToDo", {"ToDo:", "- one"}},
    {"another word before the tag does not match", "(*\nMy ToDo\n- one\n*)\n", "ToDo", {}},
    {"a file with only a Change block: no ToDo", "(*\nChange\nv1\n*)\n", "ToDo", {}},
    {"the tag must directly follow the opening line", "(*\n\nChange\nv1\n*)\n", "Change", {}},
    {"the first block wins", "(*\nChange A\na\n*)\n(*\nChange B\nb\n*)\n", "Change", {"Change A", "a"}},
    {"the second block is found after the first", "(*\nChange\na\n*)\n(*\nToDo\nt\n*)\n", "ToDo", {"ToDo", "t"}},
    {"an unclosed block runs to a heading line, included", "(*\nChange\na\nunit Other;\nb\n*)\n", "Change",
     {"Change", "a", "unit Other;"}},
    {"an unclosed block runs to the end of the file", "(*\nChange\na\nlast without line end", "Change",
     {"Change", "a", "last without line end"}},
    {"the closing mark stands alone", "(*\nChange\n *)\n*) x\n*)\n", "Change", {"Change", " *)", "*) x"}},
    {"an opening line right after a heading still opens", "unit Unit1;\n(*\nChange\na\n*)\n", "Change",
     {"Change", "a"}},
    {"CR LF line ends", "(*\r\nChange\r\na\r\n\r\n*)\r\n", "Change", {"Change", "a", ""}},
    {"a tag line that ends the file", "(*\nChange", "Change", {"Change"}},
    {"NUL bytes are kept", "(*\nChange\na\0b\n*)\n"s, "Change", {"Change", "a\0b"s}},
    {"no opening line at all", "Change\nv1\n", "Change", {}},
    {"an empty file", "", "Change", {}},
};

class ReadCommentBlockTest : public InTempDir {
protected:
    // Replaces the same file on each call, so the cases do not see each other's text.
    std::vector<std::string> Read(const std::string& text, const std::string& tag)
    {
        WriteBytes(text, "Unit1.cpp");
        std::vector<std::string> lines;
        ReadCommentBlock(PathOf("Unit1.cpp"), tag, lines);
        return lines;
    }
};

}  // namespace

TEST_F(ReadCommentBlockTest, Blocks)
{
    for (const BlockCase& c : BlockCases)
        EXPECT_EQ(Read(c.text, c.tag), c.expected) << c.name;
}

// The about dialog reads the file once and looks for both tags in it: the
// same blocks as reading the file for each.
TEST_F(ReadCommentBlockTest, BlocksOfATextReadOnce)
{
    for (const BlockCase& c : BlockCases) {
        WriteBytes(c.text, "Unit1.cpp");
        const std::vector<std::string> text = ReadSourceText(PathOf("Unit1.cpp"));
        // With the file gone, the search can work only on the lines already read.
        std::filesystem::remove(PathOf("Unit1.cpp"));
        std::vector<std::string> lines;
        FindCommentBlock(text, c.tag, lines);
        EXPECT_EQ(lines, c.expected) << c.name;
    }
    // A missing file reads as no lines and is not an error.
    EXPECT_TRUE(ReadSourceText(PathOf("missing.cpp")).empty());
}

TEST_F(ReadCommentBlockTest, AppendsToTheLinesGiven)
{
    WriteBytes("(*\nChange\nv1\n*)\n", "Unit1.cpp");
    // The line already there shows that results are added at the end and the caller's vector is
    // not cleared.
    std::vector<std::string> lines{"kept"};
    ReadCommentBlock(PathOf("Unit1.cpp"), "Change", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "Change", "v1"}));
}

TEST_F(ReadCommentBlockTest, MissingFileAppendsNothing)
{
    // A missing file must neither throw nor disturb what the vector holds.
    std::vector<std::string> lines{"kept"};
    ReadCommentBlock(PathOf("nothing-here.cpp"), "Change", lines);
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

TEST_F(ReadCommentBlockTest, LongLinesAreCutAt255)
{
    const std::string longLine(10000, 'a');
    // The tag line keeps "Change " and 248 letters, 7 + 248 = 255, and the next line keeps 255
    // letters. The size of 2 shows that the remainder is dropped, not carried over as further
    // lines.
    const std::vector<std::string> lines = Read("(*\nChange " + longLine + "\n" + longLine + "\n*)\n", "Change");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], ("Change " + longLine).substr(0, 255));
    EXPECT_EQ(lines[1], longLine.substr(0, 255));
}

// A line cut at 255 may lose the "*)" or the heading word that would have
// ended the block further on; only the line's start counts.
TEST_F(ReadCommentBlockTest, LongOpeningLineStillOpensByItsStart)
{
    // The heading is 605 characters long, well past the cut, yet its first word still opens the
    // block.
    const std::vector<std::string> lines = Read("unit " + std::string(600, 'x') + "\nChange\nv\n*)\n", "Change");
    EXPECT_EQ(lines, (std::vector<std::string>{"Change", "v"}));
}

TEST_F(ReadCommentBlockTest, BinaryJunkReadsWithoutHarm)
{
    // A fixed seed repeats the same bytes on each run, so a failure can be reproduced.
    std::mt19937 random(20261222);
    // Draws int values because the standard distribution is not defined for char types.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string junk;
    for (int i = 0; i < 200000; ++i)
        junk += static_cast<char>(byte(random));
    // Openings and tags scattered in the junk, some of them lined up.
    junk += "\n(*\nChange\n" + junk.substr(0, 5000) + "\n*)\n";

    // The well-formed block at the end guarantees a match whatever the random part holds, so the
    // result cannot be empty.
    const std::vector<std::string> lines = Read(junk, "Change");
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 255u);
}

TEST_F(ReadCommentBlockTest, UnreadablePathThrows)
{
    // A directory under the file's name exists but cannot be read, which must throw, unlike a
    // missing file.
    ASSERT_TRUE(std::filesystem::create_directory(PathOf("Unit1.cpp")));
    std::vector<std::string> lines;
    try {
        ReadCommentBlock(PathOf("Unit1.cpp"), "Change", lines);
        FAIL() << "a directory cannot be read as text";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Unit1.cpp"), std::string::npos) << error.what();
    }
    // The failure must leave the caller's lines as they were.
    EXPECT_TRUE(lines.empty());
}
