/*
 * Checks that requests made while one is waiting share a single run of the action, either when the
 * interval ends or earlier through RunPending.
 */
#include "platform/CoalescedCall.h"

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
    // An interval of a minute cannot end during the test, so a run can come from RunPending alone.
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
