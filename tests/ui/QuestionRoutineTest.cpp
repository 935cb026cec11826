// The question routine and the rebuilds it holds back, without a window.

#include "ui/QuestionRoutine.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Drives a QuestionRoutine with a scripted responder in place of a message box, and counts the
// boxes asked, the closes and the rebuilds. The responder notes whether the timer was running,
// runs an optional action as if it happened while the box was open, and then gives its answer.
// Tests use that action to ask for a rebuild or to nest a second question. The responder captures
// the fixture, so TearDown must remove it before the fixture goes.
class QuestionRoutineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        timer.setInterval(1000);
        timer.start();
        SetMessageResponder([this](const MessageRequest& request) {
            ++asked;
            timerRanDuringQuestion = timer.isActive();
            // The member is emptied before the action runs, so a question asked from inside the
            // action does not start it again, and the action may store a new one for that inner
            // box.
            if (duringQuestion)
                std::exchange(duringQuestion, {})();
            return request.icon == MessageIcon::Warning ? warningAnswer : MessageAnswer::No;
        });
    }
    void TearDown() override { SetMessageResponder({}); }

    // The last argument is the answer that ends the program run: with No given, Yes and Dismissed
    // let it go on.
    void AskWarning() { routine.Ask("Warning", "text", MessageIcon::Warning, MessageAnswer::No); }

    QTimer timer;
    int closes = 0;
    int rebuilds = 0;
    int asked = 0;
    // Starts as true, so a false can come only from the responder having run with the timer
    // stopped.
    bool timerRanDuringQuestion = true;
    MessageAnswer warningAnswer = MessageAnswer::Yes;
    std::function<void()> duringQuestion;  // runs once, inside the next box
    // Declared last because it is handed the timer and callbacks that use the counters; it is
    // built after them and destroyed before them.
    QuestionRoutine routine{timer, [this] { ++closes; }, [this] { ++rebuilds; }};
};

TEST_F(QuestionRoutineTest, TheTimerRestsWhileTheBoxIsOpen)
{
    AskWarning();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(timerRanDuringQuestion);
    EXPECT_TRUE(timer.isActive());

    // A timer that was already stopped must stay stopped: the routine restores the earlier state
    // and does not simply start the timer.
    timer.stop();
    AskWarning();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(routine.Ending());
}

struct AnswerCase {
    MessageAnswer answer;
    bool ends;
};

std::string AnswerName(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Yes:
        return "Yes";
    case MessageAnswer::No:
        return "No";
    case MessageAnswer::Dismissed:
        return "Dismissed";
    }
    return "Answer" + std::to_string(static_cast<int>(answer));
}

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << "answer " << AnswerName(c.answer) << (c.ends ? ", ends" : ", goes on");
}

class EndingAnswerTest : public QuestionRoutineTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(EndingAnswerTest, OnlyTheEndingAnswerClosesAndThenNothingIsAskedAgain)
{
    warningAnswer = GetParam().answer;
    AskWarning();
    EXPECT_EQ(closes, GetParam().ends ? 1 : 0);
    EXPECT_EQ(routine.Ending(), GetParam().ends);
    AskWarning();
    EXPECT_EQ(asked, GetParam().ends ? 1 : 2);
    EXPECT_EQ(closes, GetParam().ends ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(QuestionRoutine, EndingAnswerTest,
                         ::testing::Values(AnswerCase{MessageAnswer::Yes, false}, AnswerCase{MessageAnswer::No, true},
                                           AnswerCase{MessageAnswer::Dismissed, false}),
                         [](const auto& info) { return AnswerName(info.param.answer); });

TEST_F(QuestionRoutineTest, NothingIsAskedOnceEnding)
{
    routine.SetEnding();
    AskWarning();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(closes, 0);
}

TEST_F(QuestionRoutineTest, ARebuildWithNothingOnTheStackRunsAtOnce)
{
    // False tells the caller to rebuild by itself. The routine's own callback is not run, so the
    // count stays 0.
    EXPECT_FALSE(routine.HoldBackRebuild());
    EXPECT_FALSE(routine.RebuildHeldBack());
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(QuestionRoutineTest, ARebuildAskedForInsideAQuestionIsPostedOnceItReturns)
{
    bool heldBack = false;
    duringQuestion = [&] { heldBack = routine.HoldBackRebuild(); };
    AskWarning();
    EXPECT_TRUE(heldBack);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(routine.RebuildHeldBack());
}

TEST_F(QuestionRoutineTest, NestedQuestionsPostTheRebuildWhenTheOuterOneReturns)
{
    // The -1 tells an action that never ran apart from one that ran and saw no rebuild yet.
    int rebuildsAfterInner = -1;
    duringQuestion = [&] {
        duringQuestion = [&] { routine.HoldBackRebuild(); };
        AskWarning();
        rebuildsAfterInner = rebuilds;
    };
    AskWarning();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(rebuildsAfterInner, 0);
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(QuestionRoutineTest, TheReadBackPassHoldsTheRebuildUntilItEnds)
{
    routine.BeginPass();
    EXPECT_TRUE(routine.HoldBackRebuild());
    // A question inside the pass returns while the pass still runs.
    AskWarning();
    // The returning question releases the rebuild even though the pass is still open. The next
    // request is held again and released by EndPass, which makes 2; an empty pass then adds
    // nothing.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(routine.HoldBackRebuild());
    EXPECT_EQ(rebuilds, 1);
    routine.EndPass();
    EXPECT_EQ(rebuilds, 2);
    routine.BeginPass();
    routine.EndPass();
    EXPECT_EQ(rebuilds, 2);
}

}  // namespace
