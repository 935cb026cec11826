/*
 * Checks the text helpers at their edges: lengths around 255 bytes, extreme numbers, non-ASCII
 * bytes, blank and empty input. The tests share no state; each passes literals to one helper and
 * compares the whole result.
 */
#include "base/Text.h"

#include <gtest/gtest.h>

#include <climits>

TEST(CutText, KeepsTextsUpTo255Characters)
{
    EXPECT_EQ(CutText(""), "");
    EXPECT_EQ(CutText("Master Playback Volume"), "Master Playback Volume");
    const std::string full(255, 'x');
    EXPECT_EQ(CutText(full), full);
}

TEST(CutText, CutsLongerTextsAt255)
{
    const std::string longer = std::string(255, 'a') + "bcd";
    EXPECT_EQ(CutText(longer), std::string(255, 'a'));
}

TEST(CutText, NeverSplitsAUtf8Character)
{
    // 254 ASCII bytes and a two-byte "ä": the cut would fall inside it.
    const std::string text = std::string(254, 'a') + "\xC3\xA4" + "z";
    EXPECT_EQ(CutText(text), std::string(254, 'a'));
    // When the character ends exactly at 255 it stays.
    const std::string fits = std::string(253, 'a') + "\xC3\xA4" + "z";
    EXPECT_EQ(CutText(fits), std::string(253, 'a') + "\xC3\xA4");
}

TEST(HexCode, WritesTheTwosComplementAsEightUpperCaseDigits)
{
    // 2^32 - 22 is 0xFFFFFFEA.
    EXPECT_EQ(HexCode(-22), "FFFFFFEA");
    EXPECT_EQ(HexCode(-1), "FFFFFFFF");
    EXPECT_EQ(HexCode(INT32_MIN), "80000000");
    EXPECT_EQ(HexCode(0), "00000000");
    EXPECT_EQ(HexCode(0xAB), "000000AB");
}

TEST(AsciiLower, LowersOnlyAToZ)
{
    EXPECT_EQ(AsciiLower("Master Playback VOLUME"), "master playback volume");
    // The characters @, [, ` and { stand directly beside the ASCII letter ranges, so a range that
    // is one too wide would change them.
    EXPECT_EQ(AsciiLower("-HIDE /Hide @[`{"), "-hide /hide @[`{");
    // Bytes of UTF-8 characters stay as they are.
    EXPECT_EQ(AsciiLower("\xC3\x84Z"), "\xC3\x84z");
    EXPECT_EQ(AsciiLower(""), "");
}

TEST(Trim, DropsWhatTheRuleCallsBlankAtBothEndsOnly)
{
    auto space = [](char c) { return c == ' '; };
    EXPECT_EQ(Trim("  a b  ", space), "a b");
    // The tabs stay because this rule accepts only the space character.
    EXPECT_EQ(Trim("\ta\t", space), "\ta\t");
    EXPECT_EQ(Trim("   ", space), "");
    EXPECT_EQ(Trim("", space), "");
}

TEST(VersionText, MajorDotMinor)
{
    // The number is major * 100 + minor, and the minor part gets no leading zero: 109 is 1 and 9.
    EXPECT_EQ(VersionText(109), "1.9");
    EXPECT_EQ(VersionText(1037), "10.37");
    EXPECT_EQ(VersionText(0), "0.0");
}
