// dB values of a volume from its TLV words, as alsa-lib computes them, and
// the refusal of words that hold no scale.

#include "uniaud/DbConversion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using uniaud::ConvertToDb;
using uniaud::DbGainMute;

namespace {

constexpr uint32_t Mute = 0x10000;

uint32_t Gain(int32_t centiDb)
{
    return static_cast<uint32_t>(centiDb);
}

struct ConversionCase {
    std::string name;
    std::vector<uint32_t> tlv;
    int32_t min, max, value;
    int32_t centiDb;
};

void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Expected gains worked out by hand from each scale's definition.
const ConversionCase Conversions[] = {
    {"ScaleAtItsMutingMinimum", {1, 8, Gain(-6350), 50 | Mute}, 0, 127, 0, DbGainMute},
    {"ScaleOneStepUp", {1, 8, Gain(-6350), 50 | Mute}, 0, 127, 1, -6300},
    {"ScaleAtTheTop", {1, 8, Gain(-6350), 50 | Mute}, 0, 127, 127, 0},
    {"ScaleWithoutMuteStartsAtItsMinimum", {1, 8, Gain(-3000), 50}, 0, 120, 0, -3000},
    {"ScaleOnANegativeRange", {1, 8, Gain(-10239), 1 | Mute}, -10239, 400, 0, 0},
    {"MinMaxHalfway", {4, 8, Gain(-3000), Gain(3000)}, 0, 120, 60, 0},
    {"MinMaxMuteAtTheMinimum", {5, 8, Gain(-6000), 0}, 0, 60, 0, DbGainMute},
    {"MinMaxMuteOneStepUp", {5, 8, Gain(-6000), 0}, 0, 60, 1, -5900},
    {"RangeSecondPart", {3, 48, 0, 1, 1, 8, Gain(-2000), 1000, 2, 3, 1, 8, 0, 200}, 0, 3, 3, 200},
    {"ContainerAroundAScale", {0, 16, 1, 8, Gain(-1000), 100}, 0, 10, 5, -500},
};

class Conversion : public testing::TestWithParam<ConversionCase> {};

}  // namespace

TEST_P(Conversion, GivesAlsaLibsGain)
{
    const ConversionCase& c = GetParam();
    int32_t centiDb = 12345;
    ASSERT_EQ(ConvertToDb(c.tlv, c.min, c.max, c.value, centiDb), 0);
    EXPECT_EQ(centiDb, c.centiDb);
}

INSTANTIATE_TEST_SUITE_P(Cases, Conversion, testing::ValuesIn(Conversions),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

TEST(DbConversion, WordsWithoutADbScaleAreRefusedAndLeaveTheGainAlone)
{
    const std::vector<std::vector<uint32_t>> refused = {
        {},
        {1},
        {77, 8, 0, 0},                 // a type alsa-lib does not know
        {1, 800, Gain(-6350), 50},     // a length beyond the words
        {0x101, 8, 3, 4},              // a channel map, no dB scale
        {0, 24, 0x101, 8, 3, 4},       // a container holding only that
    };
    for (const std::vector<uint32_t>& tlv : refused) {
        int32_t centiDb = 12345;
        EXPECT_EQ(ConvertToDb(tlv, 0, 127, 10, centiDb), -EINVAL) << tlv.size();
        EXPECT_EQ(centiDb, 12345);
    }
}
