/*
 * Shows real forms and compares what they report with what Qt's own window says, from the first
 * show through closing, minimising and painting to the arithmetic of frames and edges. A recording
 * form counts its event hooks and notes the window's state inside them, since some rules concern
 * only that moment. Until the window system has reported a frame, outer sizes rest on an estimate;
 * checks that need the real frame ask for it first. Moves and closes may take effect only in the
 * event loop, so tests turn it before they compare.
 */
#include "platform/Form.h"
#include "platform/System.h"

#include <QCloseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class RecordingForm : public TForm {
public:
    int setupShows = 0;
    // Starts as true so that a set-up that never ran fails the check for false.
    bool visibleOnScreenAtSetup = true;
    int moves = 0;
    int resizes = 0;
    int closeRequests = 0;
    int frameReports = 0;
    QMargins frameAtReport;
    bool hideFromHandler = false;
    bool restoreAtSetup = false;
    bool windowMinimizedAtSetup = false;

protected:
    void FormOnSetupShow() override
    {
        ++setupShows;
        // Asks the QWindow and not the widget, because the question is what the window system has
        // been given. The handle is null until the native window exists, which counts as not
        // visible.
        visibleOnScreenAtSetup = windowHandle() && windowHandle()->isVisible();
        windowMinimizedAtSetup = windowHandle() && windowHandle()->windowStates().testFlag(Qt::WindowMinimized);
        if (restoreAtSetup)
            SetMinimized(false);
    }
    void FormOnMove() override { ++moves; }
    void FormOnResize() override { ++resizes; }
    void FormOnFrameChanged() override
    {
        ++frameReports;
        // Taken during the report, to show that the new margins are already in force when the hook
        // runs.
        frameAtReport = FrameMargins();
    }
    void FormOnClose(CloseAction& action) override
    {
        ++closeRequests;
        if (hideFromHandler)
            action = CloseAction::Hide;
    }
};

// Without a window manager (Xvfb) the window system reports no frame and
// the estimate stays in force.
bool FrameReported(const TForm& form)
{
    return form.windowHandle() && !form.windowHandle()->frameMargins().isNull();
}

void ShowAndWait(TForm& form)
{
    form.show();
    // ASSERT returns from this helper only: the test is marked as failed but goes on behind the
    // call.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

}  // namespace

TEST(FormLifecycle, SetupShowRunsOnceBeforeTheWindowIsOnScreen)
{
    RecordingForm form;
    ShowAndWait(form);
    EXPECT_EQ(form.setupShows, 1);
    EXPECT_FALSE(form.visibleOnScreenAtSetup);

    form.hide();
    ShowAndWait(form);
    form.SetMinimized(true);
    form.SetMinimized(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.setupShows, 1);
}

TEST(FormLifecycle, HideOnCloseHidesAndKeepsTheForm)
{
    RecordingForm form;
    form.SetHideOnClose(true);
    ShowAndWait(form);
    EXPECT_FALSE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.closeRequests, 1);
    ShowAndWait(form);
    EXPECT_TRUE(form.isVisible());
}

TEST(FormLifecycle, CloseHandlerCanTurnCloseIntoHide)
{
    RecordingForm form;
    // SetHideOnClose is left alone here, so the hiding comes from the action the handler sets.
    form.hideFromHandler = true;
    ShowAndWait(form);
    EXPECT_FALSE(form.close());
    EXPECT_FALSE(form.isVisible());
}

TEST(FormLifecycle, OrdinaryCloseIsAccepted)
{
    RecordingForm form;
    ShowAndWait(form);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.closeRequests, 1);
}

TEST(FormLifecycle, PostedCloseHappensOnlyBackInTheEventLoop)
{
    RecordingForm form;
    ShowAndWait(form);
    form.PostClose();
    EXPECT_EQ(form.closeRequests, 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.closeRequests == 1; }, 2000));
    EXPECT_FALSE(form.isVisible());
}

TEST(FormLifecycle, TheFrameIsReportedWhenTheWindowSystemKnowsIt)
{
    RecordingForm form;
    EXPECT_EQ(form.frameReports, 0);
    ShowAndWait(form);
    ASSERT_TRUE(FrameReported(form)) << "the offscreen platform draws a frame of its own";
    EXPECT_EQ(form.frameReports, 1);
    EXPECT_EQ(form.frameAtReport, form.windowHandle()->frameMargins());

    form.hide();
    // The same frame after hiding is no news, so the count stays at 1.
    ShowAndWait(form);
    EXPECT_EQ(form.frameReports, 1);
}

// Placed before the window system has framed it, the form ends up with its
// frame's corner, not its client's, at the place asked for.
TEST(FormLifecycle, APlaceAskedForBeforeTheFrameIsTheFramesCorner)
{
    for (const bool byBottom : {false, true}) {
        SCOPED_TRACE(byBottom ? "by the lower edge" : "by the top edge");
        // A new form in each round, as only one that was never shown is still without its frame.
        RecordingForm form;
        form.resize(200, 100);
        form.SetLeft(100);
        if (byBottom)
            form.SetBottom(300);
        else
            form.SetTop(50);
        ShowAndWait(form);
        ASSERT_TRUE(FrameReported(form));
        const QMargins frame = form.windowHandle()->frameMargins();
        EXPECT_EQ(form.Left(), 100);
        // geometry() leaves the frame out, so the client starts the left margin further in than
        // the 100 asked for.
        EXPECT_EQ(form.geometry().left(), 100 + frame.left());
        if (byBottom) {
            EXPECT_EQ(form.Bottom(), 300);
        } else {
            EXPECT_EQ(form.Top(), 50);
            EXPECT_EQ(form.geometry().top(), 50 + frame.top());
        }
    }
}

TEST(FormLifecycle, PostedCloseOfADestroyedFormIsDropped)
{
    auto form = std::make_unique<RecordingForm>();
    form->PostClose();
    form.reset();
    // This turn of the loop is where a close still queued would reach the destroyed form.
    QCoreApplication::processEvents();
    SUCCEED() << "no use after destruction (the sanitizer build checks it)";
}

TEST(FormLifecycle, MinimisedStateFollowsTheSetter)
{
    RecordingForm form;
    form.SetMinimized(true);
    EXPECT_TRUE(form.Minimized());
    form.show();
    EXPECT_TRUE(form.Minimized());
    form.SetMinimized(false);
    EXPECT_FALSE(form.Minimized());
}

// The main window is minimised when it is created and restored in its
// set-up unless asked to stay so: the window system must not see the
// minimised state in between (restoring a window it holds as minimised
// maps it early, which delayed the first picture by a window manager's
// round, 150 ms under openbox).
TEST(FormLifecycle, MinimisedBeforeTheFirstShowReachesTheWindowSystemOnlyIfItStays)
{
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restored in the set-up" : "left minimised");
        RecordingForm form;
        form.restoreAtSetup = restore;
        form.SetMinimized(true);
        EXPECT_TRUE(form.Minimized());
        form.show();
        // False in both rounds, because the state goes to the window only after the set-up has had
        // its say; the two checks below then differ by round.
        EXPECT_FALSE(form.windowMinimizedAtSetup);
        EXPECT_EQ(form.Minimized(), !restore);
        EXPECT_EQ(form.windowHandle()->windowStates().testFlag(Qt::WindowMinimized), !restore);
    }
}

// Work that the first picture need not wait for runs once, after it.
TEST(FormLifecycle, AfterFirstPaintRunsOnceTheFormHasBeenPainted)
{
    RecordingForm form;
    int runs = 0;
    form.AfterFirstPaint([&] { ++runs; });
    form.show();
    EXPECT_EQ(runs, 0) << "ran before the event loop";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 2000));
    form.update();
    // Time for a second paint, in which a step that was not dropped would run again.
    QTest::qWait(50);
    EXPECT_EQ(runs, 1) << "ran again at a later paint";
}

// A form that an opaque child covers wholly is never painted itself; its
// step runs all the same once the window has been shown.
TEST(FormLifecycle, AfterFirstPaintRunsForAFormItsChildrenCover)
{
    RecordingForm form;
    auto* cover = new QWidget(&form);
    cover->setAutoFillBackground(true);
    cover->setAttribute(Qt::WA_OpaquePaintEvent);
    // Larger than the form, so no part of the form itself is left to paint.
    cover->setGeometry(0, 0, 4000, 4000);
    int runs = 0;
    form.AfterFirstPaint([&] { ++runs; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(runs, 1);
}

TEST(FormLifecycle, MovesAndResizesOfAShownFormRaiseTheirEvents)
{
    RecordingForm form;
    ShowAndWait(form);
    // Showing may already have raised both events, so only the increase from here counts.
    const int moves = form.moves;
    const int resizes = form.resizes;
    form.SetLeft(form.Left() + 7);
    form.SetClientWidth(form.ClientWidth() + 9);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.moves > moves && form.resizes > resizes; }, 2000));
}

// ---------------------------------------------------------------- geometry

TEST(FormGeometry, OuterSizeIsClientSizePlusTheFrame)
{
    RecordingForm form;
    form.resize(568, 400);
    // The estimate adds 8 to the width and 30 to the height: 568 + 8 = 576 and 400 + 30 = 430.
    EXPECT_EQ(form.OuterWidth(), 576) << "the designs' frame until the window system reports one";
    EXPECT_EQ(form.OuterHeight(), 430);

    ShowAndWait(form);
    const QMargins frame = form.FrameMargins();
    EXPECT_EQ(form.OuterWidth(), 568 + frame.left() + frame.right());
    EXPECT_EQ(form.OuterHeight(), 400 + frame.top() + frame.bottom());
    if (FrameReported(form)) {
        EXPECT_EQ(form.OuterWidth(), form.frameGeometry().width());
        EXPECT_EQ(form.OuterHeight(), form.frameGeometry().height());
    }
}

TEST(FormGeometry, OuterAndClientSettersAgreeBeforeAndAfterShowing)
{
    RecordingForm form;
    // The first round goes by the estimated frame, the second, on the same form, by the one in
    // force once shown; each setter has to use the margins its getter adds.
    for (bool shown : {false, true}) {
        if (shown)
            ShowAndWait(form);
        form.SetOuterSize(437, 380);
        EXPECT_EQ(form.OuterWidth(), 437);
        EXPECT_EQ(form.OuterHeight(), 380);
        form.SetClientWidth(300);
        form.SetClientHeight(200);
        EXPECT_EQ(form.ClientWidth(), 300);
        EXPECT_EQ(form.ClientHeight(), 200);
    }
}

TEST(FormGeometry, EdgesFollowTheProgramsConvention)
{
    RecordingForm form;
    form.resize(200, 100);
    ShowAndWait(form);
    form.SetLeft(30);
    form.SetTop(40);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Left(), 30);
    EXPECT_EQ(form.Top(), 40);
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(30, 40));
    // Bottom is the gap between the frame's lower edge and the screen's. On a screen 600 high, an
    // outer height of 130 at Top 40 leaves 600 - 40 - 130 = 430.
    EXPECT_EQ(form.Bottom(), ScreenHeight() - 40 - form.OuterHeight());

    form.SetBottom(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Bottom(), 50);
    EXPECT_EQ(form.Left(), 30);
    if (FrameReported(form)) {
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the + 1.
        EXPECT_EQ(form.frameGeometry().bottom() + 1, ScreenHeight() - 50);
    }
}

// The frame's height is known only once the window is on the screen; a
// bottom edge asked for before must still hold afterwards.
TEST(FormGeometry, BottomSetBeforeShowingHoldsOnceShown)
{
    RecordingForm form;
    form.resize(568, 400);
    form.SetLeft(120);
    form.SetBottom(90);
    // Holds first by the estimated height; if the reported frame is taller or lower, the form has
    // to move for 90 to hold again.
    EXPECT_EQ(form.Bottom(), 90);
    ShowAndWait(form);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Bottom(), 90);
    EXPECT_EQ(form.Left(), 120);
}

// Before the window system reports the frame, sizes go by the estimate: the
// client area keeps the size that gave, and the position holds.
TEST(FormGeometry, FramePosRoundTrips)
{
    RecordingForm form;
    const WindowPos wanted{25, 60, 417, 358};
    form.SetFramePos(wanted);
    EXPECT_EQ(form.FramePos(), wanted);
    // The outer size less the estimate: 417 - 8 = 409 and 358 - 30 = 328.
    EXPECT_EQ(form.ClientWidth(), 409);
    EXPECT_EQ(form.ClientHeight(), 328);
    ShowAndWait(form);
    QCoreApplication::processEvents();
    // The outer size is not compared, since a reported frame other than the estimate changes it
    // while the client area stays.
    EXPECT_EQ(form.FramePos().x, wanted.x);
    EXPECT_EQ(form.FramePos().y, wanted.y);
    EXPECT_EQ(form.ClientWidth(), 409);
    EXPECT_EQ(form.ClientHeight(), 328);

    const WindowPos moved{70, 15, 300, 250};
    form.SetFramePos(moved);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.FramePos(), moved);
}
