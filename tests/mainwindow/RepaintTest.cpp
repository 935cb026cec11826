// Once the window is up, only what changed is painted again: a read-back
// pass that finds the values as shown paints nothing, whether or not the
// strips were just built.

#include "MainWindowFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace {

// Counts the paint events of a window and everything in it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && (widget == &window_ || window_.isAncestorOf(widget)))
            ++paints;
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

}  // namespace
