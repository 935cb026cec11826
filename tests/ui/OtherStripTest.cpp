// The strips of the controls no channel shows, as a user meets them: one
// widget per value, a change raised at once (and the linked one first), the
// read-back's changes raised never, read-only ones that cannot be changed,
// and the names and values a tooltip and a screen reader give.

#include "ui/ChoiceStrip.h"
#include "ui/LampStrip.h"
#include "ui/LinkButton.h"
#include "ui/OtherStripPanel.h"
#include "ui/SwitchStrip.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds choice, switch and lamp strips from hand-made control descriptions, works them as a user
// or the card's read-back would, and compares the change reports that come out. The fixture's Make
// hooks a strip to one shared list of Change records, so a test reads both the reports and their
// order from a single vector. The fixture's tests run once per stacking, with the bool parameter
// handed to the strip's constructor. The last test stands apart: it builds a whole panel from four
// controls and checks order, placement and clearing.
struct Change {
    int32_t id;
    int32_t value;
    int32_t channel;
    bool operator==(const Change&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change. A failed comparison then prints {7: 1 on 1} instead of raw bytes.
void PrintTo(const Change& c, std::ostream* os)
{
    *os << "{" << c.id << ": " << c.value << " on " << c.channel << "}";
}

// Each value is an index into items: {2, 0} shows CD on the first list and Mic on the second. The
// index of 1 is what puts the digit into the tooltip's "Input Source1".
OtherControl Source(std::vector<int32_t> values = {0, 0}, bool readOnly = false)
{
    return {.id = 7, .name = "Input Source", .index = 1, .kind = OtherKind::Choice, .readOnly = readOnly,
            .items = {"Mic", "Line", "CD"}, .values = std::move(values)};
}

OtherControl Iec(std::vector<int32_t> values = {1})
{
    return {.id = 9, .name = "IEC958 Playback Switch", .kind = OtherKind::Switch, .max = 1, .values = std::move(values)};
}

OtherControl Jack(int32_t value)
{
    return {.id = 11, .name = "Headphone Jack", .kind = OtherKind::Lamp, .readOnly = true, .max = 1, .values = {value}};
}

// The interface is used without a null check, so pass only widgets that have one.
QString AccessibleName(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

class OtherStripTest : public ::testing::TestWithParam<bool> {
protected:
    QWidget owner;
    std::vector<Change> changes;

    template <typename Strip>
    std::unique_ptr<Strip> Make(const OtherControl& control)
    {
        // The strip is a child of owner but held by the test's local pointer. It dies at the end
        // of the test body, before the fixture, and so takes itself off owner's children in time;
        // the captured this also outlives it.
        auto strip = std::make_unique<Strip>(&owner, control, GetParam(), 0x00C0C0C0u);
        strip->SetOnChange([this](TOtherStrip*, int32_t id, int32_t value, int32_t channel) {
            changes.push_back({id, value, channel});
        });
        return strip;
    }
};

TEST_P(OtherStripTest, AChoiceHasAListPerValueAndWritesTheUsersChoice)
{
    auto strip = Make<TChoiceStrip>(Source({2, 0}));
    ASSERT_EQ(strip->ValueCount(), 2);
    EXPECT_EQ(strip->List(0)->currentText(), "CD");
    EXPECT_EQ(strip->List(1)->currentText(), "Mic");
    EXPECT_FALSE(strip->Linked()) << "different values start unlinked";
    EXPECT_EQ(strip->List(0)->count(), 3);

    // Setting the index from code does not make QComboBox emit activated, which it keeps for a
    // user's pick. The next line therefore emits it by hand.
    strip->List(1)->setCurrentIndex(1);  // as the user's pick does it
    strip->List(1)->activated(1);
    // Control 7 takes value 1 (Line) on channel 1. Channel 0 raises no report, because the strip
    // started unlinked.
    EXPECT_EQ(changes, (std::vector<Change>{{7, 1, 1}}));
    EXPECT_EQ(strip->Value(1), 1);
    EXPECT_EQ(strip->Control().values, (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(strip->toolTip().startsWith("Input Source1\nCD / Line\n")) << strip->toolTip().toStdString();
    EXPECT_EQ(strip->List(0)->toolTip(), "Input Source1\nCD / Line");
}

TEST_P(OtherStripTest, ArrowKeysChangeAFocusedChoiceAndTheLinkedOneFollowsFirst)
{
    auto strip = Make<TChoiceStrip>(Source({0, 0}));
    ASSERT_TRUE(strip->Linked()) << "equal values start linked, as a stereo volume does";
    // The parent must be shown as well: a child of a hidden window is not visible and cannot take
    // the focus for the key press.
    owner.show();
    strip->show();
    strip->List(0)->setFocus();
    QTest::keyClick(strip->List(0), Qt::Key_Down);
    EXPECT_EQ(strip->Value(0), 1);
    EXPECT_EQ(strip->Value(1), 1);
    // Down moves the first list from 0 to 1. The linked channel 1 is reported before channel 0,
    // the one the user worked, and vector equality checks that order too.
    EXPECT_EQ(changes, (std::vector<Change>{{7, 1, 1}, {7, 1, 0}}));

    changes.clear();
    QTest::mouseClick(strip->Link(), Qt::LeftButton);
    EXPECT_FALSE(strip->Linked());
    // Both lists stand at 1 here, so Down takes the second to 2, while the unlinked first one
    // stays at 1.
    QTest::keyClick(strip->List(1), Qt::Key_Down);
    EXPECT_EQ(changes, (std::vector<Change>{{7, 2, 1}}));
    EXPECT_EQ(strip->Value(0), 1);
}

TEST_P(OtherStripTest, TheReadBackShowsTheCardsValueAndRaisesNothing)
{
    auto choice = Make<TChoiceStrip>(Source({0, 0}));
    choice->SetValue(1, 2);
    EXPECT_EQ(choice->Value(1), 2);
    EXPECT_EQ(choice->Value(0), 0) << "a linked list follows the user, not the card";
    choice->SetValue(0, 7);  // an item the list does not have
    EXPECT_EQ(choice->List(0)->currentIndex(), -1);
    auto toggle = Make<TSwitchStrip>(Iec({1}));
    toggle->SetValue(0, 0);
    EXPECT_EQ(toggle->Value(0), 0);
    EXPECT_EQ(toggle->Button(0)->text(), "Off");
    auto lamp = Make<TLampStrip>(Jack(0));
    lamp->SetValue(0, 1);
    EXPECT_EQ(lamp->Value(0), 1);
    EXPECT_EQ(lamp->Lamp(0)->text(), "On");
    // All three strips report into the same vector, so this one check covers every SetValue above.
    EXPECT_TRUE(changes.empty());
}

TEST_P(OtherStripTest, ASwitchIsAnOnOffButtonPerValueThatSpaceToggles)
{
    auto strip = Make<TSwitchStrip>(Iec({1, 1}));
    owner.show();
    strip->show();
    EXPECT_EQ(strip->Button(0)->text(), "On");
    ASSERT_TRUE(strip->Linked());
    strip->Button(0)->setFocus();
    QTest::keyClick(strip->Button(0), Qt::Key_Space);
    // Both values start at 1, so one press of Space turns both off: first the linked channel 1,
    // then channel 0.
    EXPECT_EQ(changes, (std::vector<Change>{{9, 0, 1}, {9, 0, 0}}));
    EXPECT_EQ(strip->Button(1)->text(), "Off");
    EXPECT_EQ(AccessibleName(strip->Button(0)), "IEC958 Playback Switch left switch");
    EXPECT_EQ(AccessibleName(strip->Link()), "IEC958 Playback Switch link");
}

TEST_P(OtherStripTest, WhatTheCardAloneSetsCannotBeChangedAndIsNeverWritten)
{
    auto choice = Make<TChoiceStrip>(Source({1}, true));
    EXPECT_FALSE(choice->List(0)->isEnabled());
    EXPECT_EQ(choice->Link(), nullptr);
    EXPECT_TRUE(choice->toolTip().contains("Set by the card"));
    // Emitting the signal directly gets past the disabled list, so this checks that the strip
    // itself drops the change and does not rely on the list being greyed out.
    choice->List(0)->activated(2);
    EXPECT_TRUE(changes.empty());

    auto lamp = Make<TLampStrip>(Jack(1));
    EXPECT_EQ(lamp->Lamp(0)->text(), "On");
    EXPECT_EQ(AccessibleName(lamp->Lamp(0)), "Headphone Jack: On");
    lamp->SetValue(0, 0);
    EXPECT_EQ(AccessibleName(lamp->Lamp(0)), "Headphone Jack: Off");
    EXPECT_EQ(lamp->TabStops(), std::vector<QWidget*>{lamp->Lamp(0)}) << "reached by Tab, to be read";
}

TEST_P(OtherStripTest, ALongNameIsCutInTheFrameAndWholeInTheTooltip)
{
    OtherControl control = Iec();
    control.name = "IEC958 Default PCM Playback Switch With A Long Tail";
    auto strip = Make<TSwitchStrip>(control);
    // The shortened name ends in the single character U+2026, not in three full stops.
    EXPECT_TRUE(strip->ShownName().endsWith(QChar(0x2026))) << strip->ShownName().toStdString();
    EXPECT_TRUE(strip->toolTip().startsWith(QString::fromStdString(control.name) + "\nOn"));
    EXPECT_EQ(AccessibleName(strip.get()), QString::fromStdString(control.name));
    // A widget's geometry is in its parent's coordinates, so it can be compared with the strip's
    // rect only for direct children of the strip.
    for (QWidget* stop : strip->TabStops())
        EXPECT_TRUE(strip->rect().contains(stop->geometry())) << stop->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stackings, OtherStripTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Stacked" : "SideBySide"; });

TEST(OtherStripPanel, PlacesTheStripsInTheOrderOfTheViewOptionsAndLeavesOutAnOffSwitchWhenAsked)
{
    QWidget panel;
    panel.resize(600, 600);
    const OtherControlList controls = {Source({0, 1}), Iec({0}), Jack(0),
                                       {.id = 13, .name = "Bass", .kind = OtherKind::Level, .max = 8, .values = {3}}};
    struct Case {
        OtherStripPanel::Options options;
        std::vector<int32_t> ids;  // in the order of the screen
    };
    // The third case drops only id 9, the switch whose value is 0. The jack's value is 0 as well,
    // but it is a lamp and keeps its place.
    for (const Case& c : {Case{{.stackVertical = true}, {7, 9, 11, 13}},
                          Case{{.stackVertical = false, .sortReversed = true}, {13, 11, 9, 7}},
                          Case{{.stackVertical = true, .hideUnusedCtrls = true}, {7, 11, 13}}}) {
        OtherStripPanel strips;
        const Extent extent = strips.Build(&panel, controls, c.options, {}, 0);
        strips.Place(0, c.options.stackVertical ? extent.height : extent.width);
        std::vector<int32_t> ids;
        int32_t previousEnd = 0;
        const TVantorControl* level = nullptr;
        // Stacked, the panel's lower edge is 0: the strips end there.
        const int32_t start = c.options.stackVertical ? panel.height() - extent.height : 0;
        // The list mixes two widget classes. The cast to TOtherStrip gives null for the level's
        // channel strip, which is then cast to its own class and remembered for the checks after
        // the loop.
        for (QWidget* strip : strips.Strips()) {
            const auto* other = qobject_cast<TOtherStrip*>(strip);
            if (!other)
                level = qobject_cast<TVantorControl*>(strip);
            ids.push_back(other ? other->ControlId() : level->VolId());
            // previousEnd is the summed size of the strips before this one, so a gap or an overlap
            // fails here. Stacked in a panel 600 high, strips 200 high in total would begin at y
            // 400.
            EXPECT_EQ((c.options.stackVertical ? strip->y() : strip->x()) - start, previousEnd) << "one after the other";
            previousEnd += c.options.stackVertical ? strip->height() : strip->width();
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(c.options.stackVertical ? extent.height : extent.width, previousEnd);
        // A level is the channel strip without a switch.
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->ActiveEb()->isHidden());
        EXPECT_EQ(level->LeftPos(), 3);
        // The caller supplies the way a strip is destroyed. Clearing at the end of each round
        // leaves the shared panel bare for the next case.
        strips.Clear([](QWidget* strip) { delete strip; });
        EXPECT_TRUE(strips.Empty());
    }
}

}  // namespace
