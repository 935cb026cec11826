// The mapping of a card's ALSA numids (gaps and all) to the driver
// interface's 1..count, from listings given as data.

#include "uniaud/ControlNumbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using uniaud::ControlNumbering;

namespace {

// What each interface numid from 0 to count + 1 maps to.
std::vector<unsigned> Mapped(const ControlNumbering& numbering)
{
    // The loop runs one step past each end of 1..count, so the result always holds Count() + 2
    // entries and shows what numids 0 and count + 1 give, not only the valid ones.
    std::vector<unsigned> mapped;
    for (int32_t numid = 0; numid <= numbering.Count() + 1; ++numid)
        mapped.push_back(numbering.AlsaNumid(numid));
    return mapped;
}

struct ListingCase {
    std::string name;
    std::vector<unsigned> listed;
    std::vector<unsigned> mapped;  // for numids 0..count + 1; the ends are 0
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
// its name rather than as a dump of the struct's bytes.
void PrintTo(const ListingCase& c, std::ostream* os)
{
    *os << c.name;
}

const ListingCase ListingCases[] = {
    {"WithoutGaps", {1, 2, 3}, {0, 1, 2, 3, 0}},
    {"GapsCloseUp", {2, 5, 9, 200}, {0, 2, 5, 9, 200, 0}},
    {"AnyOrderGivesAscending", {9, 2, 5}, {0, 2, 5, 9, 0}},
    {"ANumidListedTwiceCountsOnce", {4, 4, 7}, {0, 4, 7, 0}},
    {"EmptyListing", {}, {0, 0}},
};

class Listing : public testing::TestWithParam<ListingCase> {};

}  // namespace

TEST_P(Listing, NumbersTheControlsOneToCount)
{
    ControlNumbering numbering;
    numbering.Relist(GetParam().listed);
    // The two end entries are not controls, hence the minus 2: the listing {2, 5, 9, 200} expects
    // six mapped entries and so a count of 4.
    EXPECT_EQ(numbering.Count(), static_cast<int32_t>(GetParam().mapped.size()) - 2);
    EXPECT_EQ(Mapped(numbering), GetParam().mapped);
}

INSTANTIATE_TEST_SUITE_P(Cases, Listing, testing::ValuesIn(ListingCases),
                         [](const testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

TEST(ControlNumbering, AControlRemovedBetweenTwoListingsMovesTheLaterOnesUp)
{
    ControlNumbering numbering;
    numbering.Relist(std::vector<unsigned>{3, 7, 9, 12});
    ASSERT_EQ(numbering.AlsaNumid(3), 9u);
    // A second Relist replaces the first numbering altogether: ALSA numid 9 was interface numid 3
    // and is now 2, so an interface numid must not be kept across a relisting.
    numbering.Relist(std::vector<unsigned>{3, 9, 12});  // 7 removed by the driver
    EXPECT_EQ(numbering.Count(), 3);
    EXPECT_EQ(Mapped(numbering), (std::vector<unsigned>{0, 3, 9, 12, 0}));
}

TEST(ControlNumbering, NegativeAndHugeNumidsMapToNothing)
{
    ControlNumbering numbering;
    numbering.Relist(std::vector<unsigned>{5});
    // With one control listed, 2 is the first numid past the count; the two extremes check that
    // the range test holds at the limits of int32_t.
    for (int32_t numid : {-1, INT32_MIN, INT32_MAX, 2})
        EXPECT_EQ(numbering.AlsaNumid(numid), 0u) << numid;
}
