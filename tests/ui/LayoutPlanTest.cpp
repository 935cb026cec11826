// The strip layout plan and the window extent, without a widget.

#include "ui/LayoutPlan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Width first, then height. Stacked strips add up their heights, 48 and 72; side by side the two
// figures are swapped, and the same numbers add up as widths.
constexpr Extent Mono{280, 48};
constexpr Extent Stereo{280, 72};
constexpr Extent MonoAcross{48, 280};
constexpr Extent StereoAcross{72, 280};

// channels picks the strip size, 1 for the mono and 2 for the stereo one. Both switches get the
// same state, so no case here has a channel that is only half on.
VolumeControl Channel(int32_t channels, bool switchedOn)
{
    VolumeControl channel;
    channel.Channels = channels;
    channel.SwitchState = {switchedOn, switchedOn};
    return channel;
}

// Gives list positions in build order: {2, 1, 0} says that the third channel of the list is built
// first.
std::vector<std::size_t> ChannelOrder(const LayoutPlan& plan)
{
    std::vector<std::size_t> order;
    for (const PlannedStrip& strip : plan.strips)
        order.push_back(strip.channel);
    return order;
}

struct OrderCase {
    bool stackVertical;
    bool sortReversed;
    std::vector<std::size_t> buildOrder;
};

// GoogleTest needs a different name for each case, of letters, digits and underscores. The two
// flags alone make it, so a second case with the same pair would clash.
std::string OrderCaseName(const OrderCase& c)
{
    return std::string(c.stackVertical ? "Stacked" : "SideBySide") + (c.sortReversed ? "Reversed" : "InListOrder");
}

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << OrderCaseName(c);
}

class LayoutOrderTest : public ::testing::TestWithParam<OrderCase> {};

// Stacked, the first strip built goes to the bottom: building the list
// backwards puts its first channel on top.
TEST_P(LayoutOrderTest, BuildsInTheOrderThatReadsAsTheList)
{
    const OrderCase& c = GetParam();
    const VolumeControlList channels(3, Channel(1, true));
    const LayoutPlan plan = PlanLayout(channels, {.sortReversed = c.sortReversed,
                                                          .stackVertical = c.stackVertical,
                                                          .monoStrip = Mono,
                                                          .stereoStrip = Stereo});
    EXPECT_EQ(ChannelOrder(plan), c.buildOrder);
    // pass counts the strips as they are built, whatever channel they show: in {2, 1, 0} the strip
    // of channel 2 has pass 0.
    for (std::size_t i = 0; i < plan.strips.size(); ++i)
        EXPECT_EQ(plan.strips[i].pass, static_cast<int32_t>(i));
}

// Stacking and reversing each turn the list round, and together they cancel out: stacked and
// reversed gives {0, 1, 2}, as side by side in list order does.
INSTANTIATE_TEST_SUITE_P(LayoutPlan, LayoutOrderTest,
                         ::testing::Values(OrderCase{true, false, {2, 1, 0}}, OrderCase{true, true, {0, 1, 2}},
                                           OrderCase{false, false, {0, 1, 2}}, OrderCase{false, true, {2, 1, 0}}),
                         [](const auto& info) { return OrderCaseName(info.param); });

struct InUseCase {
    std::string name;
    std::vector<bool> switchedOn;  // per channel, in list order
    bool hideUnused;
    std::vector<bool> inUse;       // per strip, in build order (side by side: list order)
    std::vector<bool> shown;
};

void PrintTo(const InUseCase& c, std::ostream* os)
{
    *os << c.name;
}

class InUseRuleTest : public ::testing::TestWithParam<InUseCase> {};

TEST_P(InUseRuleTest, UnusedChannelsAreLeftOutOnlyWhenHiddenAndNeverAll)
{
    const InUseCase& c = GetParam();
    VolumeControlList channels;
    for (bool on : c.switchedOn)
        channels.push_back(Channel(1, on));
    const LayoutPlan plan = PlanLayout(channels, {.stackVertical = false,
                                                          .hideUnusedCtrls = c.hideUnused,
                                                          .monoStrip = MonoAcross,
                                                          .stereoStrip = StereoAcross});
    std::vector<bool> inUse;
    std::vector<bool> shown;
    for (const PlannedStrip& strip : plan.strips) {
        // Looked up by the strip's channel, so this check would hold in any build order; the two
        // vectors below are compared strip by strip.
        EXPECT_EQ(strip.switchedOn, c.switchedOn[strip.channel]);
        inUse.push_back(strip.inUse);
        shown.push_back(strip.shown);
    }
    EXPECT_EQ(inUse, c.inUse);
    EXPECT_EQ(shown, c.shown);
}

// With nothing switched on, the last channel counts as in use, so one strip stays on show although
// its switchedOn is still false. When another channel is on, as in last_off_stays_hidden, the last
// one gets no such exception. In all_shown the middle strip is shown without being in use.
INSTANTIATE_TEST_SUITE_P(
    LayoutPlan, InUseRuleTest,
    ::testing::Values(InUseCase{"all_shown", {true, false, true}, false, {true, false, true}, {true, true, true}},
                      InUseCase{"unused_hidden", {true, false, true}, true, {true, false, true}, {true, false, true}},
                      InUseCase{"none_on_keeps_the_last", {false, false, false}, true, {false, false, true},
                                {false, false, true}},
                      InUseCase{"last_off_stays_hidden", {true, false, false}, true, {true, false, false},
                                {true, false, false}}),
    [](const auto& info) { return info.param.name; });

TEST(LayoutPlan, StackedStripsSitOnEachOtherAndTheWidestSetsTheWidth)
{
    // Stereo, mono, stereo reads the same from both ends, so building the list backwards does not
    // change the offsets: 0, 72 and 120, with 192 in all. The width is the stereo strip's 300, not
    // the mono 280.
    const VolumeControlList channels{Channel(2, true), Channel(1, true), Channel(2, true)};
    const LayoutPlan plan =
        PlanLayout(channels, {.stackVertical = true, .hideUnusedCtrls = false, .monoStrip = Mono, .stereoStrip = {300, 72}});
    ASSERT_EQ(plan.strips.size(), 3u);
    EXPECT_EQ(plan.strips[0].offset, 0);
    EXPECT_EQ(plan.strips[1].offset, 72);
    EXPECT_EQ(plan.strips[2].offset, 72 + 48);
    EXPECT_EQ(plan.content, (Extent{300, 72 + 48 + 72}));
}

TEST(LayoutPlan, SideBySideStripsGrowToTheRightAndHiddenOnesTakeNoRoom)
{
    const VolumeControlList channels{Channel(2, true), Channel(1, false), Channel(1, true)};
    const LayoutPlan plan = PlanLayout(
        channels, {.stackVertical = false, .hideUnusedCtrls = true, .monoStrip = MonoAcross, .stereoStrip = StereoAcross});
    ASSERT_EQ(plan.strips.size(), 3u);
    EXPECT_EQ(plan.strips[0].offset, 0);
    // A hidden strip stays in the plan, so the indexes do not shift, but it adds no width: the
    // third strip starts at 72, not at 120.
    EXPECT_FALSE(plan.strips[1].shown);
    EXPECT_EQ(plan.strips[2].offset, 72);
    EXPECT_EQ(plan.content, (Extent{72 + 48, 280}));
}

TEST(LayoutPlan, NoChannelsPlanNothing)
{
    const LayoutPlan plan = PlanLayout({}, {.hideUnusedCtrls = false, .monoStrip = Mono, .stereoStrip = Stereo});
    EXPECT_TRUE(plan.strips.empty());
    // The strip sizes passed in do not count without a strip: the width is 0, not the 280 of Mono.
    EXPECT_EQ(plan.content, (Extent{0, 0}));
}

struct ExtentCase {
    std::string name;
    int32_t content;
    int32_t limit;
    int32_t stored;
    int32_t maxPanel;
    int32_t extent;
    bool storedUsed;
};

void PrintTo(const ExtentCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowExtentTest : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(WindowExtentTest, ContentUpToTheLimitUnlessASmallerExtentIsStored)
{
    const ExtentCase& c = GetParam();
    // maxPanel is the smaller of content and limit. The cases take stored only above 0 and below
    // that: 120 of 300 is used, 300 itself gives the same extent but leaves storedUsed false, and
    // 500 is ignored.
    const WindowExtent window = PlanWindowExtent(c.content, c.limit, c.stored);
    EXPECT_EQ(window.maxPanel, c.maxPanel);
    EXPECT_EQ(window.extent, c.extent);
    EXPECT_EQ(window.storedUsed, c.storedUsed);
}

INSTANTIATE_TEST_SUITE_P(LayoutPlan, WindowExtentTest,
                         ::testing::Values(ExtentCase{"none_stored", 300, 1024, -1, 300, 300, false},
                                           ExtentCase{"zero_stored", 300, 1024, 0, 300, 300, false},
                                           ExtentCase{"smaller_stored", 300, 1024, 120, 300, 120, true},
                                           ExtentCase{"equal_stored", 300, 1024, 300, 300, 300, false},
                                           ExtentCase{"larger_stored", 300, 1024, 500, 300, 300, false},
                                           ExtentCase{"content_past_the_screen", 2000, 1024, -1, 1024, 1024, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
