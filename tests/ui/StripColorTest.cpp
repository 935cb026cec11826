// The user gives a strip a colour by dropping one on it or by choosing one;
// either way the strip reports it through OnPresParamChanged.

#include "StripTestSupport.h"

#include "platform/Colors.h"

#include <QApplication>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

using Events = std::vector<StripEvent>;

// Gives a strip colours by the routes a user has, a drop and the chooser dialog, and compares the
// strip's colour and its reports. The helpers build the mime data and send the events straight to
// the widget, so no real drag runs; the events hold only a pointer to the data, which the caller
// must keep alive meanwhile. Further tests cancel the dialog, delete the strip from inside its own
// report, and change the application palette between two strips.
std::unique_ptr<QMimeData> ColorDrag(const QColor& color)
{
    auto data = std::make_unique<QMimeData>();
    data->setColorData(color);
    return data;
}

// The text spells a colour but is stored as plain text, so hasColor is false for it. A strip that
// parsed dropped text would fail the refusal test.
std::unique_ptr<QMimeData> TextDrag()
{
    auto data = std::make_unique<QMimeData>();
    data->setText(QStringLiteral("#123456"));
    return data;
}

bool DragEnterAccepted(QWidget& target, const QMimeData& data)
{
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    // sendEvent returns only after the widget has handled the event, so the accepted flag already
    // holds its answer.
    return enter.isAccepted();
}

void Drop(QWidget& target, const QMimeData& data)
{
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
}

class StripColor : public StripFixture {};

TEST_F(StripColor, DroppedColourBecomesTheStripsColourAndIsReported)
{
    TVantorControl& strip = MakeStrip(true, true);
    const auto data = ColorDrag(QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(DragEnterAccepted(strip, *data));
    Drop(strip, *data);
    // Red is the high byte and blue the low one. Three different bytes make a swapped order show
    // up.
    EXPECT_EQ(strip.Color(), 0x123456u);
    EXPECT_EQ(events, (Events{PresParamChanged(&strip)}));
}

TEST_F(StripColor, OtherDragsAreRefused)
{
    TVantorControl& strip = MakeStrip(false, false);
    const uint32_t before = strip.Color();
    const auto data = TextDrag();
    EXPECT_FALSE(DragEnterAccepted(strip, *data));
    // The drop is sent although the drag was refused, to check that the drop handler tests the
    // data itself as well.
    Drop(strip, *data);
    EXPECT_EQ(strip.Color(), before);
    EXPECT_TRUE(events.empty());
}

TEST_F(StripColor, DoubleClickOnTheFrameOpensTheChooser)
{
    TVantorControl& strip = MakeStrip(true, false);
    strip.show();
    // The point must hit the strip's bare frame, close to its left edge; over a child widget the
    // double click would go to that child.
    QTest::mouseDClick(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(3, 140));
    // The dialog is already there when the click returns, so it must open without waiting for the
    // answer; a blocking one would hang the test on the line above.
    auto* dialog = strip.findChild<QColorDialog*>(QStringLiteral("StripColorDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(events.empty()) << "nothing before the user has chosen";

    dialog->setCurrentColor(QColor(0xAA, 0xBB, 0xCC));
    dialog->accept();
    EXPECT_EQ(strip.Color(), 0xAABBCCu);
    EXPECT_EQ(events, (Events{PresParamChanged(&strip)}));
}

TEST_F(StripColor, CancelledChooserChangesNothing)
{
    TVantorControl& strip = MakeStrip(false, true);
    strip.show();
    const uint32_t before = strip.Color();
    QTest::mouseDClick(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(140, 2));
    auto* dialog = strip.findChild<QColorDialog*>(QStringLiteral("StripColorDialog"));
    ASSERT_NE(dialog, nullptr);
    // A colour is picked before the cancel, so a strip that followed the dialog's current colour
    // would be caught.
    dialog->setCurrentColor(QColor(0xAA, 0xBB, 0xCC));
    dialog->reject();
    EXPECT_EQ(strip.Color(), before);
    EXPECT_TRUE(events.empty());
}

TEST_F(StripColor, DoubleClickOnASliderOpensNothing)
{
    TVantorControl& strip = MakeStrip(false, true);
    strip.show();
    // Without a position QTest clicks the middle of the widget, here the slider.
    QTest::mouseDClick(strip.TrackBarLeft(), Qt::LeftButton);
    EXPECT_EQ(strip.findChild<QColorDialog*>(QStringLiteral("StripColorDialog")), nullptr);
}

// The main window rebuilds all strips after a colour change; the strip does
// nothing more once it has reported, so even a handler that destroys it at
// once is safe.
TEST(StripColorHandler, MayDestroyTheStrip)
{
    // A bare pointer, because the handler deletes the strip; a smart pointer would delete it a
    // second time. Nothing may be called on it after ApplyUserColor.
    auto* strip = new TVantorControl(nullptr, true, true);
    TVantorControl* reported = nullptr;
    strip->SetOnPresParamChanged([&reported](TVantorControl* sender) {
        reported = sender;
        delete sender;
    });
    strip->ApplyUserColor(0x00FF00u);
    EXPECT_EQ(reported, strip);
}

}  // namespace

// Strips of one colour share a palette, but one made after the desktop's
// palette changed takes the new one in every role the strip does not set.
TEST_F(StripColor, AStripMadeAfterADesktopPaletteChangeTakesTheNewPalette)
{
    const QPalette before = QApplication::palette();
    // Must be made before the change, so that a palette for this colour already exists and a stale
    // one could be handed to the second strip.
    TVantorControl first(nullptr, true, true, 0xC0C0C0u);
    QPalette changed = before;
    changed.setColor(QPalette::Highlight, QColor(0x12, 0x34, 0x56));
    changed.setColor(QPalette::Base, QColor(0x65, 0x43, 0x21));
    QApplication::setPalette(changed);
    TVantorControl second(nullptr, true, true, 0xC0C0C0u);
    // The old palette returns as soon as the second strip exists. The checks below thus also
    // expect that strip to keep the roles it was made with.
    QApplication::setPalette(before);
    for (const QWidget* part : {static_cast<const QWidget*>(&second), static_cast<const QWidget*>(second.TrackBarLeft()),
                                static_cast<const QWidget*>(second.ActiveEb())}) {
        EXPECT_EQ(part->palette().color(QPalette::Highlight), QColor(0x12, 0x34, 0x56)) << part->objectName().toStdString();
        EXPECT_EQ(part->palette().color(QPalette::Base), QColor(0x65, 0x43, 0x21)) << part->objectName().toStdString();
    }
    EXPECT_EQ(second.palette().color(QPalette::Window), first.palette().color(QPalette::Window)) << "the strip colour";
}
