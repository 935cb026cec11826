/*
 * Drives the one application object of the process through real events and signals and watches
 * what comes out. Exceptions leaving a timer slot or an event handler have to end in the installed
 * handler while the event loop carries on, and a termination signal has to reach the main form as
 * an ordinary close request. Where an effect comes later, a test lets the event loop turn until it
 * shows or two seconds have passed. Since the application object is shared, handlers and main
 * forms set here are taken out again at the end.
 */
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"
#include "platform/ProgramError.h"

#include <QCloseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The text is copied because the exception does not outlive the handler's call; address is 0 for
// an exception that carries none.
struct Caught {
    QObject* sender;
    std::string message;
    uintptr_t address;
};

// Installs a handler that records every exception it is given.
class ExceptionRouting : public ::testing::Test {
protected:
    std::vector<Caught> caught;

    void SetUp() override
    {
        TApplication::Instance()->SetOnException([this](QObject* sender, const std::exception& error, uintptr_t address) {
            caught.push_back({sender, error.what(), address});
        });
    }
    // The handler captures this, so it has to go before the fixture does.
    void TearDown() override { TApplication::Instance()->SetOnException(nullptr); }
};

[[noreturn]] void ThrowProgramError(const std::string& message)
{
    throw ProgramError(message);
}

class ThrowingObject : public QObject {
public:
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the throw, so the failing event is included and two events give 2.
        ++handled;
        if (handled == 1)
            throw std::runtime_error("first event fails");
        return true;
    }
};

}  // namespace

TEST_F(ExceptionRouting, TimerSlotExceptionReachesTheHandlerAndTheLoopGoesOn)
{
    QTimer failing;
    // A repeating timer of 0 ms would go on failing and leave more than one entry in caught.
    failing.setSingleShot(true);
    QObject::connect(&failing, &QTimer::timeout, [] { ThrowProgramError("timer failed"); });
    bool laterTimerRan = false;
    failing.start(0);
    QTimer::singleShot(20, [&] { laterTimerRan = true; });

    ASSERT_TRUE(QTest::qWaitFor([&] { return laterTimerRan; }, 2000));
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].message, "timer failed");
    EXPECT_EQ(caught[0].sender, &failing);
    EXPECT_NE(caught[0].address, 0u);
}

TEST_F(ExceptionRouting, EventHandlerExceptionReachesTheHandlerAndLaterEventsArrive)
{
    ThrowingObject object;
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    // One call delivers both events, so the exception of the first must be stopped around that
    // event alone, or the second would not be handled here.
    QCoreApplication::sendPostedEvents(&object);

    EXPECT_EQ(object.handled, 2);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].message, "first event fails");
    EXPECT_EQ(caught[0].sender, &object);
    EXPECT_EQ(caught[0].address, 0u) << "a standard exception carries no address";
}

TEST_F(ExceptionRouting, ExceptionOfAnyOtherTypeIsNamedByItsType)
{
    // An int is no std::exception, yet the handler takes one, so the thrown value has to arrive
    // wrapped in an exception whose text names the type.
    QTimer::singleShot(0, [] { throw 42; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !caught.empty(); }, 2000));
    EXPECT_EQ(caught[0].message, "Exception of type int");
    EXPECT_EQ(caught[0].address, 0u);
}

TEST_F(ExceptionRouting, HandlerThatThrowsDoesNotEndTheProgram)
{
    // Replaces the fixture's recorder, so caught stays empty and the later timer is the evidence
    // that the loop goes on.
    TApplication::Instance()->SetOnException([](QObject*, const std::exception&, uintptr_t) {
        throw std::logic_error("handler fails too");
    });
    bool after = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("x"); });
    QTimer::singleShot(10, [&] { after = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return after; }, 2000));
}

TEST(ProgramErrorTest, RecordsTheThrowingSiteStablyPerSite)
{
    auto addressOf = [](auto thrower) {
        try {
            thrower();
        } catch (const std::exception& error) {
            return ExceptionAddress(error);
        }
        return uintptr_t{0};
    };
    auto siteA = [] { throw ProgramError("a"); };
    auto siteB = [] { throw ProgramError("b"); };
    const uintptr_t a1 = addressOf(siteA);
    EXPECT_NE(a1, 0u);
    EXPECT_EQ(addressOf(siteA), a1);
    EXPECT_NE(addressOf(siteB), a1);
    EXPECT_EQ(addressOf([] { throw std::runtime_error("c"); }), 0u);
}

namespace {

class ClosingForm : public TForm {
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        TForm::closeEvent(event);
    }
};

}  // namespace

class TerminationSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignal, ClosesTheMainFormThroughTheEventLoop)
{
    ClosingForm form;
    TApplication::Instance()->SetMainForm(&form);
    form.show();

    ASSERT_EQ(kill(getpid(), GetParam()), 0);
    EXPECT_EQ(form.closeRequests, 0) << "the signal handler itself must not touch the form";
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.closeRequests == 1; }, 2000));
    EXPECT_FALSE(form.isVisible());

    TApplication::Instance()->SetMainForm(nullptr);
}

// The suffixes are TERM, INT and HUP.
INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(TerminationSignalDuringAQuestion, DismissesTheQuestionThenClosesTheMainForm)
{
    ClosingForm form;
    TApplication::Instance()->SetMainForm(&form);
    form.show();

    // Queued before the question opens, so the signal is raised from the question's own event
    // loop.
    QTimer::singleShot(0, [] { kill(getpid(), SIGTERM); });
    const MessageAnswer answer = AskYesNo("Message", "Card gone. Close the program?", MessageIcon::Question);
    EXPECT_EQ(answer, MessageAnswer::Dismissed);
    EXPECT_TRUE(TApplication::Instance()->TerminationRequested());
    EXPECT_EQ(form.closeRequests, 0) << "not inside the handler that asked";
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.closeRequests == 1; }, 2000));

    TApplication::Instance()->SetMainForm(nullptr);
}

TEST(MainForm, IsForgottenWhenDestroyed)
{
    auto form = std::make_unique<TForm>();
    TApplication::Instance()->SetMainForm(form.get());
    EXPECT_EQ(TApplication::Instance()->MainForm(), form.get());
    form.reset();
    EXPECT_EQ(TApplication::Instance()->MainForm(), nullptr);
}

// The lost display itself is seen end to end (tests/e2e/lostdisplay.sh):
// only a real X server can go away.
TEST(DisplayLost, AWarningWhileTheDisplayIsThereIsNoLostDisplay)
{
    int lost = 0;
    TApplication::Instance()->SetOnDisplayLost([&] { ++lost; });
    // Only the wording is that of a broken connection; the display still answers, so the text
    // alone must not count as a loss.
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    EXPECT_EQ(lost, 0);
    TApplication::Instance()->SetOnDisplayLost(nullptr);
}
