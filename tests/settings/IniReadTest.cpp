/*
 * Pins down what IniFile makes of text that is already on disk. Most cases write a small file,
 * open a fresh IniFile on it and look up one key, so the result depends on the bytes written and
 * the default handed in. Tables cover integers, booleans and the form of the whole file; the tests
 * after them cover a missing file, several value types side by side, and reads that follow writes
 * on the same object. Text that does not parse is expected to give the caller's default, not a
 * partly read value.
 */
#include "TempDir.h"

#include "settings/IniFile.h"

#include <cstdint>
#include <string>

namespace {

class IniReadTest : public TempDirTest {
protected:
    // The file holds contents; the value is looked up under [S] K.
    int32_t IntegerFrom(const std::string& value, int32_t fallback = 77)
    {
        // The text goes in raw, so leading blanks or an empty value reach the parser just as a
        // user might have typed them.
        WriteBytes("[S]\nK=" + value + "\n");
        // A new IniFile per call, so nothing the previous row left in memory can answer for this
        // one.
        return IniFile(PathOf()).ReadInteger("S", "K", fallback);
    }
    bool BoolFrom(const std::string& value, bool fallback)
    {
        WriteBytes("[S]\nK=" + value + "\n");
        return IniFile(PathOf()).ReadBool("S", "K", fallback);
    }
    std::string StringFromFile(const std::string& contents)
    {
        WriteBytes(contents);
        return IniFile(PathOf()).ReadString("S", "K", "<default>");
    }
};

struct IntegerCase {
    std::string text;
    int32_t expected;
};

TEST_F(IniReadTest, IntegerEncodings)
{
    // A $ marks hexadecimal for a 32-bit pattern: $FFFFFFFF reads as -1. A minus before it negates
    // the magnitude, so -$80000000 is exactly INT32_MIN and -$80000001 is one too far. Leading
    // zeros do not count as overflow. 77 is the fallback of IntegerFrom and the result of no
    // well-formed row, so getting it means the text was refused.
    const IntegerCase cases[] = {
        {"5", 5},
        {"-12", -12},
        {"+3", 3},
        {"   42", 42},
        {"0", 0},
        {"$FF", 255},
        {"$ff", 255},
        {"$00FF0000", 0x00FF0000},
        {"$8000001A", static_cast<int32_t>(0x8000001Au)},
        {"$FFFFFFFF", -1},
        {"$0000000000000010", 16},
        {"-$10", -16},
        {"-$80000000", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"000000000000000000007", 7},
        // Malformed or out of range: the default.
        {"", 77},
        {"abc", 77},
        {"12abc", 77},
        {"1 2", 77},
        {"- 5", 77},
        {"-", 77},
        {"+", 77},
        {"$", 77},
        {"-$", 77},
        {"$G1", 77},
        {"--5", 77},
        {"+-5", 77},
        {"0x10", 77},
        {"1.5", 77},
        {"2147483648", 77},
        {"-2147483649", 77},
        {"99999999999999999999999999", 77},
        {"$100000000", 77},
        {"-$80000001", 77},
        {"True", 77},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE("value text \"" + c.text + "\"");
        EXPECT_EQ(IntegerFrom(c.text), c.expected);
    }
}

// Where the text is a boolean, fallback is its opposite, so the result must come from the file.
// Where it is not, expected equals fallback and is the opposite of what a lenient parser would
// make of the text: "1" with false, "0" with true.
struct BoolCase {
    std::string text;
    bool fallback;
    bool expected;
};

TEST_F(IniReadTest, BooleansInAnyCaseOtherTextGivesTheDefault)
{
    const BoolCase cases[] = {
        {"True", false, true},       {"False", true, false},   {"true", false, true},
        {"false", true, false},      {"TRUE", false, true},    {"fAlSe", true, false},
        {"  True  ", false, true},   {"0", true, true},        {"1", false, false},
        {"yes", false, false},       {"", true, true},         {"Truex", false, false},
        {"T", false, false},         {"Fals", true, true},
    };
    for (const BoolCase& c : cases) {
        SCOPED_TRACE("value text \"" + c.text + "\", default " + (c.fallback ? "true" : "false"));
        EXPECT_EQ(BoolFrom(c.text, c.fallback), c.expected);
    }
}

// contents and expected are std::string and not const char* because some rows hold NUL bytes,
// which would end a C string early.
struct StringCase {
    const char* what;
    std::string contents;
    std::string expected;
};

TEST_F(IniReadTest, FileFormAndBadInput)
{
    const std::string longValue(10000, 'v');
    const std::string longName(10000, 'n');
    // 127 two-byte characters fill 254 bytes; the 128th would cross 255.
    std::string accents;
    // 400 bytes in all, far past the limit, so the cut falls inside the text.
    for (int i = 0; i < 200; ++i)
        accents += "\xC3\xA9";
    // The default differs from the empty string, which tells a missing key from an empty value.
    // Rows with NUL bytes pass their length by hand, for instance 10 for "[S]\nK=a\0b\n"; it must
    // be counted anew when such a text changes. In the last row 254 letters, a blank and y make
    // 256 bytes; the cut at 255 leaves the blank at the end, and trimming then gives 254.
    const StringCase cases[] = {
        {"plain", "[S]\nK=value\n", "value"},
        {"blanks around key and value", "[S]\n  K \t=  two words \t\n", "two words"},
        {"value after the first equals sign", "[S]\nK=a=b=c\n", "a=b=c"},
        {"empty value is a value", "[S]\nK=\n", ""},
        {"missing key", "[S]\nOther=1\n", "<default>"},
        {"missing section", "[T]\nK=1\n", "<default>"},
        {"empty file", "", "<default>"},
        {"last line without line end", "[S]\nK=end", "end"},
        {"CR LF line ends", "[S]\r\nX=1\r\nK=crlf\r\n", "crlf"},
        {"CR line ends", "[S]\rX=1\rK=cr\r", "cr"},
        {"mixed line ends", "[A]\r\nX=1\n[S]\rK=mixed\n", "mixed"},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF[S]\nK=bom\n", "bom"},
        {"empty lines", "\n\n[S]\n\n\nK=gaps\n\n", "gaps"},
        {"hash comment", "[S]\n#K=no\nK=yes\n", "yes"},
        {"percent comment", "[S]\n%K=no\n", "<default>"},
        {"semicolon comment", "[S]\n;K=no\n", "<default>"},
        {"indented comment", "[S]\n   ;K=no\n", "<default>"},
        {"comment as section header", ";[S]\nK=no\n", "<default>"},
        {"line without equals sign", "[S]\nK\nK=after\n", "after"},
        {"key before any section", "K=orphan\n[S]\n", "<default>"},
        {"header with blanks", "[ S ]\nK=spaced\n", "spaced"},
        {"header with text after it", "[S] trailing\nK=ok\n", "ok"},
        {"header without closing bracket", "[T]\nK=t\n[S\nK=s\n", "s"},
        {"section name in other case", "[s]\nK=lower\n", "lower"},
        {"key name in other case", "[S]\nk=lower\n", "lower"},
        {"duplicate key: last wins", "[S]\nK=first\nK=second\n", "second"},
        {"duplicate section merges", "[S]\nK=first\n[T]\nK=t\n[S]\nK=again\n", "again"},
        {"duplicate section keeps other keys", "[S]\nK=kept\n[S]\nX=1\n", "kept"},
        {"NUL bytes in the value", std::string("[S]\nK=a\0b\n", 10), std::string("a\0b", 3)},
        {"NUL bytes around lines", std::string("\0\n[S]\n\0=x\nK=v\n", 14), "v"},
        {"binary junk around a good line", "\xFF\xFE\x01\n[S]\n\x80\x81=\x82\nK=ok\n\x7F\xC0", "ok"},
        {"10000-character value is cut", "[S]\nK=" + longValue + "\n", std::string(255, 'v')},
        {"10000-character key line is ignored", "[S]\n" + longName + "\nK=ok\n", "ok"},
        {"long name and value do not hide a key", "[S]\n" + longName + "=" + longValue + "\nK=ok\n", "ok"},
        {"a cut never splits a character", "[S]\nK=" + accents + "\n", accents.substr(0, 254)},
        {"blank before the cut is trimmed", "[S]\nK=" + std::string(254, 'x') + " y\n", std::string(254, 'x')},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StringFromFile(c.contents), c.expected);
    }
}

TEST_F(IniReadTest, MissingFileReadsDefaultsAndIsCreatedEmpty)
{
    // No file exists yet. The reads hand back their defaults without storing them, yet Close still
    // creates the file, with zero bytes in it.
    IniFile ini(PathOf());
    EXPECT_EQ(ini.ReadInteger("FORM1", "POSX", -5), -5);
    EXPECT_TRUE(ini.ReadBool("OPTIONS", "MASTERMODE", true));
    EXPECT_EQ(ini.ReadString("OPTIONS", "BACKGROUND", "$8000001A"), "$8000001A");
    EXPECT_TRUE(ini.Close());
    EXPECT_EQ(Listing(), std::vector<std::string>{"Korbello.ini"});
    EXPECT_EQ(ReadBytes(), "");
}

TEST_F(IniReadTest, TheProgramsOwnValues)
{
    WriteBytes("[FORM1]\nPOSX=-20\nPOSY=abc\n\n[OPTIONS]\nMASTERMODE=false\nSTACKVERTICAL=0\nBACKGROUND=$00FF0000\n");
    IniFile ini(PathOf());
    EXPECT_EQ(ini.ReadInteger("FORM1", "POSX", 0), -20);
    EXPECT_EQ(ini.ReadInteger("FORM1", "POSY", 99), 99);
    EXPECT_FALSE(ini.ReadBool("OPTIONS", "MASTERMODE", true));
    // 0 is not a boolean here, so the default true comes back; a parser that took 0 for false
    // would fail this line.
    EXPECT_TRUE(ini.ReadBool("OPTIONS", "STACKVERTICAL", true));
    // The value is kept as text and converted at each read, so one key can be read as a number
    // here and as the original string below.
    EXPECT_EQ(ini.ReadInteger("OPTIONS", "BACKGROUND", 0), 0x00FF0000);
    EXPECT_EQ(ini.ReadString("OPTIONS", "BACKGROUND", ""), "$00FF0000");
}

TEST_F(IniReadTest, AWriteIsSeenByTheNextReadOfTheSameCycle)
{
    IniFile ini(PathOf());
    ini.WriteInteger("FORM1", "POSX", 12);
    ini.WriteBool("OPTIONS", "MASTERMODE", false);
    ini.WriteString("OPTIONS", "BACKGROUND", "$000000FF");
    // The lookup ignores letter case for values still in memory too, not just for those that came
    // from the file.
    EXPECT_EQ(ini.ReadInteger("form1", "posx", 0), 12);
    EXPECT_FALSE(ini.ReadBool("OPTIONS", "MASTERMODE", true));
    EXPECT_EQ(ini.ReadInteger("OPTIONS", "BACKGROUND", 0), 255);
}

}  // namespace
