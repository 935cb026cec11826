// The frame-extent rule without a window manager: frames in, the frame to
// put back out.

#include "ui/FrameExtentRule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <optional>
#include <string>

namespace {

constexpr WindowPos Start{100, 200, 300, 400};
constexpr Extent Allowed{280, 380};
constexpr Extent Fits{280, 380};

// A rule that has accepted Start.
FrameExtentRule RuleAtStart()
{
    FrameExtentRule rule;
    EXPECT_FALSE(rule.Check(Start, Fits, Allowed));
    return rule;
}

TEST(FrameExtentRule, OneCheckPerBurstOfResizes)
{
    FrameExtentRule rule;
    EXPECT_TRUE(rule.ResizeArrived());
    EXPECT_FALSE(rule.ResizeArrived());
    rule.Check(Start, Fits, Allowed);
    EXPECT_TRUE(rule.ResizeArrived());
}

struct ResizeCase {
    std::string name;
    WindowPos frame;
    Extent client;
    std::optional<WindowPos> putBack;
    WindowPos accepted;
};

void PrintTo(const ResizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameCheckTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(FrameCheckTest, PutsTheAcceptedFrameBackWhenTheClientOutgrowsItsContent)
{
    const ResizeCase& c = GetParam();
    FrameExtentRule rule = RuleAtStart();
    EXPECT_EQ(rule.Check(c.frame, c.client, Allowed), c.putBack);
    EXPECT_EQ(rule.Accepted(), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    FrameExtentRule, FrameCheckTest,
    ::testing::Values(
        ResizeCase{"smaller_is_accepted", {100, 250, 300, 350}, {280, 330}, std::nullopt, {100, 250, 300, 350}},
        ResizeCase{"taller_from_the_top", {100, 200, 300, 450}, {280, 430}, Start, Start},
        ResizeCase{"wider_from_the_right", {100, 200, 350, 400}, {330, 380}, Start, Start},
        ResizeCase{"wider_from_the_left", {60, 200, 340, 400}, {320, 380}, Start, Start},
        // Every edge changed: the window went elsewhere, and its new place
        // is kept even though its size is not allowed.
        ResizeCase{"moved_as_whole", {500, 600, 320, 420}, {300, 400}, WindowPos{500, 600, 320, 420},
                   {500, 600, 320, 420}}),
    [](const auto& info) { return info.param.name; });

TEST(FrameExtentRule, MovesOfTheSameSizeAreFollowed)
{
    FrameExtentRule rule = RuleAtStart();
    rule.Moved({700, 10, 300, 400});
    EXPECT_EQ(rule.Accepted(), (WindowPos{700, 10, 300, 400}));
    // A taller frame after the move goes back to where the window now is.
    EXPECT_EQ(rule.Check({700, 10, 300, 450}, {280, 430}, Allowed), (WindowPos{700, 10, 300, 400}));
}

TEST(FrameExtentRule, AMoveThatChangesTheSizeWaitsForTheCheck)
{
    FrameExtentRule rule = RuleAtStart();
    rule.Moved({700, 10, 300, 450});
    EXPECT_EQ(rule.Accepted(), Start);
}

// The first resize after the window system framed the window: accepted at
// the estimated frame, the real one differs in every edge, and a first
// drag of the lower edge looked like a move of the whole window.
TEST(FrameExtentRule, TheRealFrameReplacesTheEstimateSoTheFirstGrowthIsUndone)
{
    const WindowPos estimated{431, 42, 302, 654};
    const WindowPos real{430, 46, 296, 649};
    const WindowPos draggedLower{430, 36, 296, 659};
    const Extent client{294, 634};
    const Extent allowed{294, 624};

    FrameExtentRule unaware;
    unaware.Check(estimated, allowed, allowed);
    EXPECT_EQ(unaware.Check(draggedLower, client, allowed), draggedLower) << "taken for a move";

    FrameExtentRule rule;
    rule.Check(estimated, allowed, allowed);
    rule.Accept(real);
    EXPECT_EQ(rule.Check(draggedLower, client, allowed), real);
    EXPECT_EQ(rule.Accepted(), real);
}

}  // namespace
