// The dB texts of a volume, from its scale, in the form alsamixer writes.

#include "FakeDriver.h"
#include "engine/DbScale.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// -63.50 dB in steps of 0.50 dB, the minimum muting.
const std::vector<uint32_t> HalfDbSteps = {1, 8, static_cast<uint32_t>(-6350), 50 | 0x10000};

}  // namespace

TEST(DbScale, TextsGiveHundredthsOfADbAndInfinityAtTheMute)
{
    const DbScale scale(HalfDbSteps, 0, 140);
    // Each step adds 50 hundredths to -6350: value 1 gives -6300, or -63.00 dB, 127 gives exactly
    // 0, and 133 gives +300. A value below the minimum, such as -5, reads like the mute.
    const std::pair<int32_t, std::string> cases[] = {
        {0, "-inf dB"}, {1, "-63.00 dB"}, {126, "-0.50 dB"}, {127, "0.00 dB"}, {133, "3.00 dB"}, {-5, "-inf dB"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(scale.TextOf(value), text) << value;
}

TEST(DbScale, WithoutAScaleOrWithWordsAlsaLibCannotReadEveryTextIsEmpty)
{
    EXPECT_FALSE(DbScale().Known());
    EXPECT_EQ(DbScale().TextOf(3), "");
    EXPECT_EQ(DbScale({77, 4, 0}, 0, 10).TextOf(3), "");
}

TEST(DbScale, ReadAsksTheDriverAndKeepsNothingWhereItFails)
{
    FakeDriver card;
    const int32_t scaled = card->Add({.name = "Master Playback Volume", .max = 127, .tlv = HalfDbSteps});
    const int32_t plain = card->Add({.name = "PCM Playback Volume", .max = 127});
    // Has the same scale words as the first control, so only the failing call can make its scale
    // unknown.
    const int32_t failing = card->Add({.name = "Line Playback Volume", .max = 127, .tlv = HalfDbSteps});
    card->Fail(uniaud::Call::GetTlv, -EIO, failing);

    EXPECT_EQ(DbScale::Read(0, scaled, 0, 127).TextOf(1), "-63.00 dB");
    EXPECT_FALSE(DbScale::Read(0, plain, 0, 127).Known());
    EXPECT_FALSE(DbScale::Read(0, failing, 0, 127).Known());
    EXPECT_FALSE(DbScale::Read(0, 99, 0, 127).Known());
    // Four reads make four driver calls: even numid 99, which no control has, is put to the
    // driver.
    EXPECT_EQ(card->CallsOf(uniaud::Call::GetTlv).size(), 4u);
}
