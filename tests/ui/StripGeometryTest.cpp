// The strip's size and the places of its children, in both orientations.

#include "StripTestSupport.h"

#include "platform/Geometry.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <optional>
#include <string>

namespace {


// Holds the strip's measurements for each mix of mono or stereo and stacked or side by side, and
// checks built strips against them. One table row feeds each run of the StripGeometry tests, which
// build their own strip and compare size, child boxes, orientation and starting state. The
// right-hand boxes are optional because a mono strip lacks those parts. A last test, outside the
// table, places a strip in a panel that grows.
struct StripLayout {
    std::string name;
    bool stereo;
    bool stackVertical;
    QSize size;
    Box trackBarLeft;
    Box labelLeft;
    Box activeEb;
    std::optional<Box> trackBarRight;
    std::optional<Box> labelRight;
    std::optional<Box> lockedEb;
};

// Boxes read left, bottom, width, height, with bottom counted upwards. In StackedStereo the left
// slider's bottom is 30, so its Qt y is 72 - 30 - 24 = 18, above the right slider at 72 - 6 - 24 =
// 42. Side by side, the right slider starts where the left one ends: 14 + 24 = 38.
const StripLayout Layouts[] = {
    {"StackedStereo", true, true, {280, 72},
     {8, 30, 200, 24}, {210, 34, 28, 16}, {240, 34, 32, 20},
     Box{8, 6, 200, 24}, Box{210, 10, 28, 16}, Box{240, 10, 32, 20}},
    {"StackedMono", false, true, {280, 48},
     {8, 6, 200, 24}, {210, 10, 28, 16}, {240, 10, 32, 20},
     std::nullopt, std::nullopt, std::nullopt},
    {"SideBySideStereo", true, false, {72, 280},
     {14, 12, 24, 200}, {10, 218, 28, 16}, {9, 244, 28, 20},
     Box{38, 12, 24, 200}, Box{34, 218, 28, 16}, Box{38, 244, 28, 20}},
    {"SideBySideMono", false, false, {48, 280},
     {17, 12, 24, 200}, {13, 218, 28, 16}, {12, 244, 28, 20},
     std::nullopt, std::nullopt, std::nullopt},
};

void PrintTo(const StripLayout& layout, std::ostream* out)
{
    *out << layout.name;
}

// Left and Bottom as Qt's geometry shows them, measured from the strip's
// lower-left corner.

class StripGeometry : public testing::TestWithParam<StripLayout> {};

TEST_P(StripGeometry, ChildrenSitWhereTheTableSays)
{
    const StripLayout& layout = GetParam();
    TVantorControl strip(nullptr, layout.stereo, layout.stackVertical);
    strip.show();

    EXPECT_EQ(strip.size(), layout.size);
    EXPECT_EQ(Placed(strip.TrackBarLeft()), layout.trackBarLeft);
    EXPECT_EQ(Placed(strip.LabelLeft(), strip), layout.labelLeft);
    EXPECT_EQ(Placed(strip.ActiveEb()), layout.activeEb);
    // For a mono strip the right-hand accessors return null, which must compare equal to the row's
    // empty box.
    EXPECT_EQ(Placed(strip.TrackBarRight()), layout.trackBarRight);
    EXPECT_EQ(Placed(strip.LabelRight(), strip), layout.labelRight);
    EXPECT_EQ(Placed(strip.LockedEb()), layout.lockedEb);
}

TEST_P(StripGeometry, OrientationAndNamesFollowTheKind)
{
    const StripLayout& layout = GetParam();
    TVantorControl strip(nullptr, layout.stereo, layout.stackVertical);
    // Stacked rows use horizontal sliders and report 0; columns use vertical ones and report 1.
    const Qt::Orientation orientation = layout.stackVertical ? Qt::Horizontal : Qt::Vertical;

    EXPECT_EQ(strip.Stereo(), layout.stereo);
    EXPECT_EQ(strip.StackVertical(), layout.stackVertical);
    EXPECT_EQ(strip.TbOrientation(), layout.stackVertical ? 0 : 1);
    EXPECT_EQ(strip.TrackBarLeft()->orientation(), orientation);
    EXPECT_EQ(strip.TrackBarLeft()->objectName(), "TrackBarLeft");
    // The right slider is null on a mono strip, so it is touched only here.
    if (layout.stereo) {
        EXPECT_EQ(strip.TrackBarRight()->orientation(), orientation);
        EXPECT_EQ(strip.TrackBarRight()->objectName(), "TrackBarRight");
    }
    // Stored only: the sliders keep the orientation they were built with.
    strip.SetTbOrientation(1 - strip.TbOrientation());
    EXPECT_EQ(strip.TbOrientation(), layout.stackVertical ? 1 : 0);
    EXPECT_EQ(strip.TrackBarLeft()->orientation(), orientation);
}

TEST_P(StripGeometry, StartsAtZeroWithBothButtonsUp)
{
    const StripLayout& layout = GetParam();
    TVantorControl strip(nullptr, layout.stereo, layout.stackVertical);

    EXPECT_EQ(strip.LeftPos(), 0);
    EXPECT_EQ(strip.LabelLeft()->text(), "0");
    EXPECT_FALSE(strip.Active());
    EXPECT_EQ(strip.ActiveEb()->text(), "Off");
    EXPECT_EQ(strip.ActiveEb()->toolTip(), "Switch the channel on or off");
    EXPECT_TRUE(strip.ActiveEbEnabled());
    EXPECT_FALSE(strip.Locked());
    // No colour was passed to the constructor, so this is the default.
    EXPECT_EQ(strip.Color(), DialogBackgroundColor);
    if (layout.stereo) {
        EXPECT_EQ(strip.LabelRight()->text(), "0");
        EXPECT_EQ(strip.LockedEb()->text(), "Off");
        EXPECT_EQ(strip.LockedEb()->toolTip(), "Move both sliders together");
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, StripGeometry, testing::ValuesIn(Layouts),
                         [](const testing::TestParamInfo<StripLayout>& info) { return info.param.name; });

TEST(StripPlacement, StripKeepsItsBottomInAGrowingPanel)
{
    QWidget panel;
    // The panel starts with no height, so a bottom of 48 puts the 72 high strip at y = 0 - 48 - 72
    // = -120.
    panel.resize(280, 0);
    auto* strip = new TVantorControl(&panel, true, true);  // owned by the panel
    SetBottom(strip, 48);
    // Growing by 120 must carry the strip down by the same amount, to y = 0, with 48 still free
    // below it. A strip that kept its top would stay at -120.
    panel.resize(280, 120);
    // Qt holds back a hidden widget's resize event until it is shown, so the panel is shown before
    // the geometry is read.
    panel.show();
    EXPECT_EQ(strip->geometry(), QRect(0, 0, 280, 72));
}

}  // namespace
