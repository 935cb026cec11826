// Once the window is up, only what changed is painted again: a read-back
// pass that finds the values as shown paints nothing, whether or not the
// strips were just built. Strips out of view are not painted at all.

#include "MainWindowFixture.h"

#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <map>

namespace {

// Counts the paint events of a window and everything in it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    int paints = 0;
    std::set<const QWidget*> painted;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && (widget == &window_ || window_.isAncestorOf(widget)))
        {
            ++paints;
            painted.insert(widget);
        }
        return false;
    }

private:
    QWidget& window_;
};

class RepaintTest : public MainWindowTest {
protected:
    // Channels with switches: a channel without one is built off and
    // turned on by the first pass, which is a change to be painted.
    void StartShown()
    {
        AddChannels(4, true, true);
        Start();
        form1->SetMinimized(false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
        Settle();
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(RepaintTest, APassThatFindsTheValuesAsShownPaintsNothing)
{
    StartShown();
    for (const bool rebuilt : {false, true}) {
        SCOPED_TRACE(rebuilt ? "after a rebuild" : "after the start");
        if (rebuilt) {
            form1->RebuildAll();
            Settle();
        }
        PaintCounter counter(*form1);
        form1->Timer1OnTimer();
        Settle();
        EXPECT_EQ(counter.paints, 0);
    }
}

// What was painted of every strip, by strip.
class StripPaints : public QObject {
public:
    StripPaints() { QCoreApplication::instance()->installEventFilter(this); }
    ~StripPaints() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::map<const QObject*, QRegion> painted;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<TVantorControl*>(object))
            painted[object] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A card of many channels: the window shows those that fit the screen,
// and the strips beyond the scroll area's view are neither painted when
// the window first shows nor when a pass changes them.
TEST_F(RepaintTest, StripsOutOfViewAreNotPainted)
{
    constexpr int Channels = 300;
    WriteSettings("[OPTIONS]\nMASTERMODE=False\n");  // the strips follow the card
    AddChannels(Channels, true, true);
    StripPaints paints;
    Start();
    form1->SetMinimized(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    Settle();
    const QRect view = form1->Panel().Widget()->visibleRegion().boundingRect();
    std::size_t outOfView = 0;
    // A strip at the view's edge may have the changed part of it out of
    // view; those are left out.
    const auto check = [&] {
        for (const TVantorControl* strip : form1->Panel().Strips()) {
            if (!strip->geometry().intersects(view)) {
                ++outOfView;
                EXPECT_EQ(paints.painted.count(strip), 0u) << strip->VolumeName() << " is out of view";
            } else if (view.contains(strip->geometry())) {
                // The values were drawn anew, not only the sliders above them.
                const QRegion drawn = paints.painted[strip];
                for (const ValueText* value : {strip->LabelLeft(), strip->LabelRight()})
                    EXPECT_TRUE(drawn.contains(value->geometry())) << strip->VolumeName() << " is in view";
            }
        }
    };
    {
        SCOPED_TRACE("shown");
        check();
    }
    ASSERT_GT(outOfView, 0u) << "every strip fits the screen";

    paints.painted.clear();
    for (auto& control : card->controls)
        if (control.name.ends_with("Volume"))
            control.values = {7, 7};
    form1->RefreshControls();
    Settle();
    SCOPED_TRACE("changed");
    check();
}

}  // namespace
