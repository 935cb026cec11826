// What keyboard and screen-reader users get from a strip: names that say
// which channel a control belongs to, the buttons' state, and a focus ring
// that shows on light and dark strips in both orientations.

#include "StripTestSupport.h"

#include "platform/Colors.h"
#include "platform/FocusRing.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <ostream>
#include <string>

namespace {

// Reads strips through Qt's accessibility interfaces, as a screen reader does, and checks their
// names, roles, states and values. A last suite grabs the strip as an image and looks for the
// focus ring in its pixels. StripFixture makes the strips, and the tests read the strips' reports
// from events. Two case tables repeat the naming tests over four kinds of strip and the ring tests
// over light and dark fills.
const QString Name = QStringLiteral("Master Playback Volume");

QAccessibleInterface* Accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

QString AccessibleName(QWidget* widget)
{
    return Accessible(widget)->text(QAccessible::Name);
}

struct KindCase {
    const char* name;
    bool stereo;
    bool stackVertical;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
const KindCase Kinds[] = {
    {"StackedStereo", true, true},
    {"StackedMono", false, true},
    {"SideBySideStereo", true, false},
    {"SideBySideMono", false, false},
};

class StripAccess : public StripFixture, public testing::WithParamInterface<KindCase> {
protected:
    TVantorControl& NamedStrip()
    {
        TVantorControl& strip = MakeStrip(GetParam().stereo, GetParam().stackVertical);
        strip.SetLeftMax(100);
        strip.SetRightMax(100);
        strip.SetVolumeName(Name.toStdString());
        return strip;
    }
};

TEST_P(StripAccess, TheStripIsAGroupNamedAfterItsChannel)
{
    TVantorControl& strip = NamedStrip();
    // Qt keeps one cached interface per widget, which is why the parent check below can compare
    // plain pointers.
    QAccessibleInterface* group = Accessible(&strip);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), Name);

    std::vector<QWidget*> controls{strip.TrackBarLeft(), strip.ActiveEb()};
    // The right slider and the link button are expected in the group only on a stereo strip.
    if (GetParam().stereo)
        controls.insert(controls.end(), {strip.TrackBarRight(), strip.LockedEb()});
    for (QWidget* control : controls) {
        EXPECT_EQ(Accessible(control)->parent(), group) << control->objectName().toStdString();
        // The tree is checked in both directions, parent from child and child from parent;
        // indexOfChild gives -1 for a widget the group does not list.
        EXPECT_GE(group->indexOfChild(Accessible(control)), 0) << control->objectName().toStdString();
    }
}

TEST_P(StripAccess, EachControlSaysWhichChannelItBelongsTo)
{
    TVantorControl& strip = NamedStrip();
    EXPECT_EQ(AccessibleName(strip.ActiveEb()), Name + " switch");
    if (GetParam().stereo) {
        EXPECT_EQ(AccessibleName(strip.TrackBarLeft()), Name + " left");
        EXPECT_EQ(AccessibleName(strip.TrackBarRight()), Name + " right");
        EXPECT_EQ(AccessibleName(strip.LockedEb()), Name + " link");
    } else {
        // With a single channel there is no side to tell apart, so the slider carries the bare
        // channel name.
        EXPECT_EQ(AccessibleName(strip.TrackBarLeft()), Name);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, StripAccess, testing::ValuesIn(Kinds),
                         [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

class StripAccessState : public StripFixture {};

// The buttons' captions only say "On" or "Off"; a screen reader reads the
// on state from the checked state of the named button.
TEST_F(StripAccessState, ButtonsReportTheirStateAndTheSlidersTheirValue)
{
    TVantorControl& strip = MakeStrip(true, true);
    strip.SetLeftMax(100);
    strip.SetRightMax(100);
    // Equal positions matter here: the link turns on with the switch only because both sliders
    // stand at 40.
    strip.SetLeftPos(40);
    strip.SetRightPos(40);
    strip.SetVolumeName(Name.toStdString());
    // The interfaces are fetched once, before any change; state() is asked anew each time and has
    // to give the current state.
    QAccessibleInterface* onOff = Accessible(strip.ActiveEb());
    QAccessibleInterface* link = Accessible(strip.LockedEb());
    EXPECT_TRUE(onOff->state().checkable);
    EXPECT_FALSE(onOff->state().checked);

    strip.SetActive(true);
    EXPECT_TRUE(onOff->state().checked);
    EXPECT_TRUE(link->state().checked) << "both channels at 40: the link is on";

    strip.show();
    // Drops whatever the setup reported, so the count below belongs to the key press alone.
    events.clear();
    QTest::keyClick(strip.ActiveEb(), Qt::Key_Space);
    EXPECT_FALSE(onOff->state().checked);
    EXPECT_EQ(events.size(), 2u) << "Space is a click: one report per channel";

    QAccessibleValueInterface* value = Accessible(strip.TrackBarRight())->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 40);
}

// A screen reader sets a slider's value as a user's move would, except on
// a strip the card's hardware sets: there the value stays the card's.
TEST_F(StripAccessState, AScreenReaderMovesOnlyASliderTheUserMayMove)
{
    // Each round makes a strip of its own, so the read-only round does not inherit the 70 set in
    // the writable one.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        TVantorControl& strip = MakeStrip(false, true);
        strip.SetLeftMax(100);
        strip.SetLeftPos(40);
        strip.SetVolReadOnly(readOnly);
        events.clear();
        QAccessibleInterface* slider = Accessible(strip.TrackBarLeft());
        EXPECT_EQ(slider->role(), QAccessible::Slider);
        QAccessibleValueInterface* value = slider->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->maximumValue().toInt(), 100);
        // From 40, a writable strip goes to 70 and reports once; a read-only one stays at 40 and
        // reports nothing. The interface must then read the same value as the strip.
        value->setCurrentValue(70);
        EXPECT_EQ(strip.LeftPos(), readOnly ? 40 : 70);
        EXPECT_EQ(value->currentValue().toInt(), strip.LeftPos());
        EXPECT_EQ(events.size(), readOnly ? 0u : 1u);
    }
}

// The ring: the strip's text colour (black or white against the fill) in
// the outer two pixels of the focused control, the fill inside it.
struct RingCase {
    const char* name;
    bool stereo;
    bool stackVertical;
    uint32_t fill;
    QColor ring;
};

void PrintTo(const RingCase& c, std::ostream* os)
{
    *os << c.name;
}

const RingCase Rings[] = {
    {"StackedStereoLight", true, true, 0xE0E0E0u, Qt::black},
    {"StackedStereoDark", true, true, 0x202020u, Qt::white},
    {"SideBySideMonoLight", false, false, 0xE0E0E0u, Qt::black},
    {"SideBySideStereoDark", true, false, 0x202020u, Qt::white},
};

class StripFocus : public StripFixture, public testing::WithParamInterface<RingCase> {
protected:
    TVantorControl& ActiveStrip()
    {
        TVantorControl& strip = MakeStrip(GetParam().stereo, GetParam().stackVertical, GetParam().fill);
        strip.SetVolumeName("Master");
        strip.show();
        strip.activateWindow();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // do not compile in a function that returns one. The window must be active before a
        // control can hold the keyboard focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&strip));
        return strip;
    }

    // The colours at the control's outer edge and just inside the ring.
    static std::pair<QColor, QColor> EdgeAndInside(TVantorControl& strip, const QWidget* control)
    {
        // The whole strip is grabbed, not the control, so that the control's geometry, given in
        // the strip's coordinates, picks the right pixels.
        const QImage image = strip.grab().toImage();
        const QRect box = control->geometry();
        const QPoint edge(box.center().x(), box.top());
        // For a control whose top row is 10, the ring covers rows 10 and 11. The edge is read at
        // row 10 and the inside at row 12, the first one past the ring.
        return {image.pixelColor(edge), image.pixelColor(edge + QPoint(0, 2))};
    }
};

TEST_P(StripFocus, TheFocusedControlCarriesARingThatFollowsTheTabKey)
{
    TVantorControl& strip = ActiveStrip();
    QSlider* slider = strip.TrackBarLeft();
    // The Tab reason makes this count as focus given by the keyboard, not by a click or by code.
    slider->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->hasFocus(); }));
    auto [edge, inside] = EdgeAndInside(strip, slider);
    EXPECT_EQ(edge, GetParam().ring);
    EXPECT_EQ(inside, ToQColor(GetParam().fill));
    // Taken while the slider still has the focus: the switch must not show the ring colour at its
    // own edge.
    EXPECT_NE(EdgeAndInside(strip, strip.ActiveEb()).first, GetParam().ring) << "one ring only";

    // The switch follows the left slider directly in every case, also on stereo strips, which have
    // a right slider too.
    QTest::keyClick(slider, Qt::Key_Tab);
    ASSERT_TRUE(strip.ActiveEb()->hasFocus()) << "Tab goes on to the switch";
    EXPECT_EQ(EdgeAndInside(strip, strip.ActiveEb()).first, GetParam().ring);
    EXPECT_NE(EdgeAndInside(strip, slider).first, GetParam().ring) << "the ring left the slider";
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, StripFocus, testing::ValuesIn(Rings),
                         [](const testing::TestParamInfo<RingCase>& info) { return info.param.name; });

}  // namespace
