/*
 * Counts how often a CoalescedCall runs its action while Qt's real event loop turns. Requests made
 * while one is pending add no run; the end of the interval or RunPending makes the one run and
 * ends the wait. Upper limits on waits and runs are loose, as timers may fire late.
 */
#include "platform/CoalescedCall.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

TEST(CoalescedCall, RequestsInARowRunTheActionOnceWhenTheIntervalIsOver)
{
    int runs = 0;
    CoalescedCall call(10, [&] { ++runs; }, nullptr);
    EXPECT_FALSE(call.Pending());
    for (int request = 0; request < 5; ++request)
        call.Request();
    EXPECT_TRUE(call.Pending());
    EXPECT_EQ(runs, 0) << "not before the interval is over";

    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 2000));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(call.Pending());

    call.Request();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 1; }, 2000));
    EXPECT_EQ(runs, 2) << "a request after the run starts another interval";
}

TEST(CoalescedCall, RunPendingRunsOnlyWhatARequestWaitsFor)
{
    int runs = 0;
    // A minute's interval cannot end during the test, so a run counted here comes from RunPending.
    CoalescedCall call(60000, [&] { ++runs; }, nullptr);
    call.RunPending();
    EXPECT_EQ(runs, 0);
    call.Request();
    call.Request();
    call.RunPending();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(call.Pending());
    call.RunPending();
    EXPECT_EQ(runs, 1);
}

// A window dragged for a long time sends requests without a pause: the
// action still runs once an interval, not only once the requests stop.
TEST(CoalescedCall, AnEndlessStormOfRequestsRunsTheActionOnceAnInterval)
{
    int runs = 0;
    CoalescedCall call(40, [&] { ++runs; }, nullptr);
    QElapsedTimer storm;
    storm.start();
    while (storm.elapsed() < 400) {
        call.Request();
        QTest::qWait(5);
    }
    EXPECT_GE(runs, 3) << "the storm's requests held the action back";
    // 400 ms hold ten intervals of 40 ms; the eleventh run is slack.
    EXPECT_LE(runs, 11) << "more than one run an interval";
}
