// What the strip reports, and how its buttons and sliders answer the user
// and the program.

#include "StripTestSupport.h"

#include "platform/Colors.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <ostream>
#include <string>

namespace {

using Events = std::vector<StripEvent>;

// Checks a strip through the list of events it raises and through what its getters, captions and
// button colours show afterwards. Each test gets a strip, drives it by mouse, key or setter, and
// compares the whole recorded list, so an extra, missing or reordered event fails it. The list
// also grows during preparation, so tests whose setup raises events clear it before the step they
// measure. The parameterized suites at Side and ActiveWrite run one body over a table of cases.
constexpr int32_t VolumeId = 7;
constexpr int32_t SwitchId = 8;
constexpr int32_t Index = 3;

// Reads the colour from the button's palette, not from drawn pixels, so the style's shading cannot
// disturb an exact comparison.
QColor ButtonColor(const QToolButton* button)
{
    return button->palette().color(QPalette::Button);
}

class StripEvents : public StripFixture {
protected:
    // Builds a strip with known ids and a range up to 100 on each channel. None of these calls
    // raises an event, as both sliders stand at 0, so a test may compare events from the first
    // action on. On a mono strip the right maximum has no effect.
    TVantorControl& Strip(bool stereo, bool stackVertical = true)
    {
        TVantorControl& strip = MakeStrip(stereo, stackVertical);
        strip.SetVolId(VolumeId);
        strip.SetSwId(SwitchId);
        strip.SetIdx(Index);
        strip.SetLeftMax(100);
        strip.SetRightMax(100);
        strip.show();
        return strip;
    }
};

TEST_F(StripEvents, MonoClickReportsChannelZeroOnce)
{
    TVantorControl& strip = Strip(false);
    QTest::mouseClick(strip.ActiveEb(), Qt::LeftButton);
    EXPECT_EQ(events, (Events{SwChanged(&strip, SwitchId, Index, true, 0)}));
    EXPECT_TRUE(strip.Active());
    EXPECT_EQ(strip.ActiveEb()->text(), "On");
    EXPECT_EQ(ButtonColor(strip.ActiveEb()), QColor(0, 255, 0));

    // Without this the second comparison would also see the first click's event.
    events.clear();
    QTest::mouseClick(strip.ActiveEb(), Qt::LeftButton);
    EXPECT_EQ(events, (Events{SwChanged(&strip, SwitchId, Index, false, 0)}));
    EXPECT_EQ(strip.ActiveEb()->text(), "Off");
    EXPECT_EQ(ButtonColor(strip.ActiveEb()), ToQColor(DialogBackgroundColor));
}

TEST_F(StripEvents, StereoClickReportsBothChannelsWithTheSameState)
{
    TVantorControl& strip = Strip(true, false);
    QTest::mouseClick(strip.ActiveEb(), Qt::LeftButton);
    // One click gives two events, channel 0 before channel 1.
    EXPECT_EQ(events, (Events{SwChanged(&strip, SwitchId, Index, true, 0), SwChanged(&strip, SwitchId, Index, true, 1)}));
}

TEST_F(StripEvents, KeyboardDrivesTheSwitchAndTheSliders)
{
    TVantorControl& strip = Strip(false);
    // QTest sends a key straight to the widget it is given, so the key clicks below would work
    // even on a widget that Tab cannot reach. The focus policy is a bit mask and is therefore
    // checked on its own.
    EXPECT_TRUE(strip.ActiveEb()->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(strip.TrackBarLeft()->focusPolicy() & Qt::TabFocus);

    QTest::keyClick(strip.ActiveEb(), Qt::Key_Space);
    QTest::keyClick(strip.TrackBarLeft(), Qt::Key_PageUp);
    // One page is 10, so the slider goes from 0 to 10.
    EXPECT_EQ(events, (Events{SwChanged(&strip, SwitchId, Index, true, 0), VolChanged(&strip, VolumeId, Index, 10, 0)}));
    EXPECT_EQ(strip.LabelLeft()->text(), "10");
}

TEST_F(StripEvents, LinkedMoveReportsTheOtherChannelFirst)
{
    TVantorControl& strip = Strip(true);
    // Puts the sliders apart, 0 and 10, before linking; this write raises an event of its own,
    // which is cleared below.
    strip.SetRightPos(10);
    QTest::mouseClick(strip.LockedEb(), Qt::LeftButton);
    ASSERT_TRUE(strip.Locked());
    events.clear();

    // A write by the program drags the linked slider just as a user's move does: the right one
    // goes from 10 to 20.
    strip.SetLeftPos(20);
    EXPECT_EQ(events, (Events{VolChanged(&strip, VolumeId, Index, 20, 1), VolChanged(&strip, VolumeId, Index, 20, 0)}));
    EXPECT_EQ(strip.LabelLeft()->text(), "20");
    EXPECT_EQ(strip.LabelRight()->text(), "20");
}

TEST_F(StripEvents, LinkedUserMoveOfTheRightSlider)
{
    TVantorControl& strip = Strip(true, false);
    QTest::mouseClick(strip.LockedEb(), Qt::LeftButton);
    QTest::keyClick(strip.TrackBarRight(), Qt::Key_PageUp);
    // The mirror of the left-hand case: the right slider was moved, so channel 0 reports before
    // channel 1. No clearing is needed after the link click, since pressing the link raises
    // nothing.
    EXPECT_EQ(events, (Events{VolChanged(&strip, VolumeId, Index, 10, 0), VolChanged(&strip, VolumeId, Index, 10, 1)}));
    EXPECT_EQ(strip.LeftPos(), 10);
    EXPECT_EQ(strip.LabelLeft()->text(), "10");
}

TEST_F(StripEvents, UnlinkedMoveReportsOnlyItsChannel)
{
    TVantorControl& strip = Strip(true);
    strip.SetRightPos(33);
    EXPECT_EQ(events, (Events{VolChanged(&strip, VolumeId, Index, 33, 1)}));
    EXPECT_EQ(strip.LeftPos(), 0);
    EXPECT_EQ(strip.LabelRight()->text(), "33");
}

enum class Side { Left, Right };

// One row for StripLinkTest: which slider the user moves, and whether the link is pressed first.
struct LinkCase {
    Side moved;
    bool linked;
};

// GoogleTest finds this by argument type and prints the case in words; without it a failure would
// show raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << (c.moved == Side::Left ? "left" : "right") << (c.linked ? ", linked" : ", unlinked");
}

class StripLinkTest : public StripEvents, public ::testing::WithParamInterface<LinkCase> {};

// The user moves one slider of a stereo strip by a page (10). Linked, the
// other slider follows and reports first; unlinked, it stays where it was.
TEST_P(StripLinkTest, OnlyALinkedStripMovesTheOtherSlider)
{
    const auto [moved, linked] = GetParam();
    TVantorControl& strip = Strip(true);
    // The positions are set before linking, because a linked strip would carry each write over to
    // the other slider. They differ so that a follower can be told from a slider that stayed.
    strip.SetLeftPos(10);
    strip.SetRightPos(30);
    if (linked)
        QTest::mouseClick(strip.LockedEb(), Qt::LeftButton);
    ASSERT_EQ(strip.Locked(), linked);
    events.clear();

    const bool left = moved == Side::Left;
    QTest::keyClick(left ? strip.TrackBarLeft() : strip.TrackBarRight(), Qt::Key_PageUp);

    // One page up from the start: 10 + 10 = 20 on the left, 30 + 10 = 40 on the right.
    const int32_t position = left ? 20 : 40;
    const int32_t channel = left ? 0 : 1;
    Events expected;
    // The follower takes the same position, not the same step: with the left slider moved, the
    // right one goes from 30 down to 20. Its event comes first, and 1 - channel gives its number.
    if (linked)
        expected.push_back(VolChanged(&strip, VolumeId, Index, position, 1 - channel));
    expected.push_back(VolChanged(&strip, VolumeId, Index, position, channel));
    EXPECT_EQ(events, expected);
    // Reads as (left || linked) ? position : 10. Right moved and linked gives 40 here; right moved
    // and unlinked leaves 10.
    EXPECT_EQ(strip.LeftPos(), left || linked ? position : 10);
    EXPECT_EQ(strip.RightPos(), !left || linked ? position : 30);
    EXPECT_EQ(strip.LabelLeft()->text(), QString::number(strip.LeftPos()));
    EXPECT_EQ(strip.LabelRight()->text(), QString::number(strip.RightPos()));
}

INSTANTIATE_TEST_SUITE_P(Stereo, StripLinkTest,
                         ::testing::Values(LinkCase{Side::Left, false}, LinkCase{Side::Left, true},
                                           LinkCase{Side::Right, false}, LinkCase{Side::Right, true}),
                         [](const auto& info) {
                             // Becomes part of the test's name, so it must be unique and hold only
                             // letters, digits and underscores.
                             return std::string(info.param.moved == Side::Left ? "left" : "right") +
                                    (info.param.linked ? "_linked" : "_unlinked");
                         });

TEST_F(StripEvents, WritingTheCurrentPositionReportsNothing)
{
    TVantorControl& strip = Strip(false);
    strip.SetLeftPos(40);
    events.clear();
    // The slider already stands at 40, so nothing changes and nothing is raised.
    strip.SetLeftPos(40);
    EXPECT_TRUE(events.empty());
}

TEST_F(StripEvents, PositionsAreClampedIntoTheRange)
{
    TVantorControl& strip = Strip(false);
    strip.SetLeftPos(150);
    EXPECT_EQ(strip.LeftPos(), 100);
    // The event carries the clamped position, 100, not the 150 that was asked for.
    EXPECT_EQ(events, (Events{VolChanged(&strip, VolumeId, Index, 100, 0)}));
    EXPECT_EQ(strip.LabelLeft()->text(), "100");

    events.clear();
    // Lowering the minimum leaves the position at 100 and raises nothing; the write of -50 then
    // stops at -20.
    strip.SetLeftMin(-20);
    strip.SetLeftPos(-50);
    EXPECT_EQ(events, (Events{VolChanged(&strip, VolumeId, Index, -20, 0)}));
}

TEST_F(StripEvents, RangeChangesDragThePositionAlong)
{
    TVantorControl& strip = Strip(false);
    // The position 0 falls below the new minimum, so it moves to 30 and is reported like any other
    // move.
    strip.SetLeftMin(30);
    EXPECT_EQ(events, (Events{VolChanged(&strip, VolumeId, Index, 30, 0)}));
    EXPECT_EQ(strip.LabelLeft()->text(), "30");

    events.clear();
    strip.SetLeftPos(80);
    // 80 lies above the new maximum and is pulled down to 50; the minimum of 30 stays.
    strip.SetLeftMax(50);
    EXPECT_EQ(events, (Events{VolChanged(&strip, VolumeId, Index, 80, 0), VolChanged(&strip, VolumeId, Index, 50, 0)}));
    EXPECT_EQ(strip.LeftMin(), 30);
    EXPECT_EQ(strip.LeftMax(), 50);

    events.clear();
    strip.SetLeftMax(60);
    EXPECT_TRUE(events.empty()) << "a range that still holds the position leaves it";
}

// One row for StripActiveWrites: the two positions, the value written, and the captions both
// buttons must then show. The name also labels the test, so it may hold only letters and digits.
struct ActiveWrite {
    const char* name;
    int32_t leftPos;
    int32_t rightPos;
    bool active;
    const char* activeCaption;
    const char* lockedCaption;
};

void PrintTo(const ActiveWrite& write, std::ostream* out)
{
    *out << write.name;
}

class StripActiveWrites : public StripEvents, public testing::WithParamInterface<ActiveWrite> {};

TEST_P(StripActiveWrites, ShowTheSwitchAndTheLinkWithoutEvents)
{
    const ActiveWrite& write = GetParam();
    TVantorControl& strip = Strip(true);
    strip.SetLeftPos(write.leftPos);
    strip.SetRightPos(write.rightPos);
    events.clear();

    // A write by the program also sets the link: it ends up on only when the switch is written on
    // and both positions are equal. So 25 and 25 link, 25 and 26 do not, and writing off never
    // links.
    strip.SetActive(write.active);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(strip.Active(), write.active);
    EXPECT_EQ(strip.ActiveEb()->text(), write.activeCaption);
    EXPECT_EQ(strip.LockedEb()->text(), write.lockedCaption);
    // The expected link state is taken from the caption, so a table row cannot contradict itself.
    const bool locked = std::string(write.lockedCaption) == "On";
    EXPECT_EQ(strip.Locked(), locked);
    EXPECT_EQ(ButtonColor(strip.ActiveEb()), write.active ? QColor(0, 255, 0) : ToQColor(DialogBackgroundColor));
    EXPECT_EQ(ButtonColor(strip.LockedEb()), locked ? QColor(0, 255, 0) : ToQColor(DialogBackgroundColor));
}

INSTANTIATE_TEST_SUITE_P(Stereo, StripActiveWrites,
                         testing::Values(ActiveWrite{"OnAtEqualPositions", 25, 25, true, "On", "On"},
                                         ActiveWrite{"OnAtDifferentPositions", 25, 26, true, "On", "Off"},
                                         ActiveWrite{"OffAtEqualPositions", 25, 25, false, "Off", "Off"},
                                         ActiveWrite{"OnAtZero", 0, 0, true, "On", "On"}),
                         [](const testing::TestParamInfo<ActiveWrite>& info) { return info.param.name; });

TEST_F(StripEvents, ActiveWriteTakesTheLinkAwayFromDifferentPositions)
{
    TVantorControl& strip = Strip(true);
    QTest::mouseClick(strip.LockedEb(), Qt::LeftButton);
    ASSERT_TRUE(strip.Locked());
    // Both sliders stand at 0 throughout. Writing off drops the link that the user pressed;
    // writing on sets it again because the positions are equal.
    strip.SetActive(false);
    EXPECT_FALSE(strip.Locked());
    strip.SetActive(true);
    EXPECT_TRUE(strip.Locked());
}

TEST_F(StripEvents, PressingTheLinkRaisesNothingAndMovesNothing)
{
    TVantorControl& strip = Strip(true);
    strip.SetLeftPos(10);
    strip.SetRightPos(30);
    events.clear();

    // Linking does not even out 10 and 30; they stay apart until one of the sliders moves.
    QTest::mouseClick(strip.LockedEb(), Qt::LeftButton);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(strip.Locked());
    EXPECT_EQ(strip.LockedEb()->text(), "On");
    EXPECT_EQ(ButtonColor(strip.LockedEb()), QColor(0, 255, 0));
    EXPECT_EQ(strip.LeftPos(), 10);
    EXPECT_EQ(strip.RightPos(), 30);

    QTest::mouseClick(strip.LockedEb(), Qt::LeftButton);
    EXPECT_FALSE(strip.Locked());
    EXPECT_EQ(strip.LockedEb()->text(), "Off");
    EXPECT_TRUE(events.empty());
}

TEST_F(StripEvents, DisabledSwitchIgnoresClicksButShowsWrites)
{
    TVantorControl& strip = Strip(false);
    strip.SetActiveEbEnabled(false);
    EXPECT_FALSE(strip.ActiveEbEnabled());

    QTest::mouseClick(strip.ActiveEb(), Qt::LeftButton);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(strip.Active());

    // Disabling blocks the user only; the program's write still changes the state and the caption.
    strip.SetActive(true);
    EXPECT_TRUE(strip.Active());
    EXPECT_EQ(strip.ActiveEb()->text(), "On");
    EXPECT_TRUE(events.empty());

    strip.SetActiveEbEnabled(true);
    EXPECT_TRUE(strip.ActiveEbEnabled());
}

TEST_F(StripEvents, MonoStripHasNoRightChannel)
{
    TVantorControl& strip = Strip(false);
    // A mono strip returns null for its right-hand parts, so callers must check before using them.
    EXPECT_EQ(strip.TrackBarRight(), nullptr);
    EXPECT_EQ(strip.LabelRight(), nullptr);
    EXPECT_EQ(strip.LockedEb(), nullptr);

    // Writes to the missing right channel are dropped: they raise nothing, leave the left slider
    // alone, and the getters keep returning 0.
    strip.SetRightMin(5);
    strip.SetRightMax(50);
    strip.SetRightPos(20);
    EXPECT_EQ(strip.RightMin(), 0);
    EXPECT_EQ(strip.RightMax(), 0);
    EXPECT_EQ(strip.RightPos(), 0);
    EXPECT_FALSE(strip.Locked());
    EXPECT_EQ(strip.LeftPos(), 0);
    EXPECT_TRUE(events.empty());

    strip.SetActive(true);
    EXPECT_TRUE(strip.Active());
}

TEST_F(StripEvents, UnassignedEventsAreNotRaised)
{
    // Built directly instead of through MakeStrip, so the fixture connects nothing to it. Moving,
    // clicking and recolouring must still take effect with nobody listening.
    TVantorControl strip(nullptr, true, true);
    strip.SetLeftMax(10);
    strip.SetLeftPos(5);
    QTest::mouseClick(strip.ActiveEb(), Qt::LeftButton);
    strip.ApplyUserColor(0x123456u);
    EXPECT_EQ(strip.LeftPos(), 5);
    EXPECT_TRUE(strip.Active());
    EXPECT_EQ(strip.Color(), 0x123456u);
}

TEST_F(StripEvents, StoredProperties)
{
    TVantorControl& strip = Strip(true);
    strip.SetMaster(true);
    strip.SetHasSwitch(true);
    EXPECT_TRUE(strip.Master());
    EXPECT_TRUE(strip.HasSwitch());
    EXPECT_EQ(strip.VolId(), VolumeId);
    EXPECT_EQ(strip.SwId(), SwitchId);
    EXPECT_EQ(strip.Idx(), Index);

    strip.SetVolumeName("Master");
    EXPECT_EQ(strip.VolumeName(), "Master");
    // Names are cut to 255 characters, so 300 become 255.
    strip.SetVolumeName(std::string(300, 'x'));
    EXPECT_EQ(strip.VolumeName(), std::string(255, 'x'));
}

TEST_F(StripEvents, ButtonsUpShowTheStripColour)
{
    // The colour is written as 0xRRGGBB. A button that is up takes on the strip's colour, while
    // one that is down is green.
    TVantorControl& strip = MakeStrip(true, true, 0x336699u);
    EXPECT_EQ(ButtonColor(strip.ActiveEb()), QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(ButtonColor(strip.LockedEb()), QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(strip.Color(), 0x336699u);
}

}  // namespace
