// The read-back of a card that reports its changes on a descriptor: nothing
// runs while nothing changes, a reported change is followed (or undone in
// master mode) as soon as the event loop sees it, and a card that hangs up
// is waited for with its descriptors closed.

#include "MainWindowFixture.h"

#include "ui/CardEventWatch.h"
#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

using uniaud::Call;

namespace {

constexpr int32_t MasterVolume = 1;  // the typical card's first control

class CardEventsTest : public MainWindowTest {
protected:
    void StartWithEvents(bool masterMode)
    {
        WriteSettings(std::string("[OPTIONS]\nMASTERMODE=") + (masterMode ? "True" : "False") + "\n");
        AddTypicalCard();
        card->OfferEvents();
        Start();
    }

    std::size_t Reads() const { return card->CallsOf(Call::ReadValue).size(); }

    // Runs the event loop until it has nothing left to do.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Another program sets channel 0 of Master to `value`; the card says so.
    void ChangeElsewhere(int32_t value)
    {
        card->controls[MasterVolume - 1].values[0] = value;
        card->ReportChange();
    }
};

TEST_F(CardEventsTest, NothingRunsWhileTheCardReportsNothing)
{
    StartWithEvents(true);
    EXPECT_TRUE(form1->CardEvents().Watching());
    EXPECT_FALSE(form1->Timer1()->isActive()) << "no timer while the card reports its changes";
    const std::size_t reads = Reads();
    const std::size_t queries = card->CallsOf(Call::QueryEvents).size();
    Settle();
    EXPECT_EQ(Reads(), reads);
    EXPECT_EQ(card->CallsOf(Call::QueryEvents).size(), queries);
}

// Normal mode shows the card's value, master mode writes the window's back.
class ReportedChange : public CardEventsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReportedChange, IsFollowedOrUndoneAtOnce)
{
    const bool masterMode = GetParam();
    StartWithEvents(masterMode);
    TVantorControl* master = Strip("Master Playback Volume");
    const int32_t shown = master->LeftPos();
    ChangeElsewhere(shown - 5);
    Settle();
    if (masterMode) {
        EXPECT_EQ(master->LeftPos(), shown);
        EXPECT_EQ(card->ValueOf(MasterVolume, 0), shown) << "not undone";
    } else {
        EXPECT_EQ(master->LeftPos(), shown - 5) << "not followed";
        EXPECT_EQ(card->ValueOf(MasterVolume, 0), shown - 5);
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ReportedChange, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "master" : "normal"; });

TEST_F(CardEventsTest, ChangesThatArriveTogetherMakeOnePass)
{
    StartWithEvents(false);
    const std::size_t before = Reads();
    ChangeElsewhere(3);
    ChangeElsewhere(4);
    ChangeElsewhere(5);
    QCoreApplication::processEvents();
    const std::size_t onePass = Reads() - before;
    EXPECT_GT(onePass, 0u);
    EXPECT_EQ(Strip("Master Playback Volume")->LeftPos(), 5);

    const std::size_t after = Reads();
    ChangeElsewhere(6);
    QCoreApplication::processEvents();
    EXPECT_EQ(Reads() - after, onePass) << "three reports made more than one pass";
}

// A question box runs an event loop of its own; a change reported while it
// is open waits for the pass that asked to end, and is read after it.
TEST_F(CardEventsTest, AChangeReportedDuringAQuestionWaitsForThePassToEnd)
{
    StartWithEvents(false);
    card->Fail(Call::ReadValue, -EIO, MasterVolume);
    int passesInside = -1;
    SetMessageResponder([&](const MessageRequest& request) {
        questions.push_back(request);
        if (passesInside < 0) {
            const std::size_t reads = Reads();
            card->ClearFailures();
            ChangeElsewhere(7);
            Settle();
            passesInside = static_cast<int>(Reads() - reads);
        }
        return MessageAnswer::No;
    });
    card->ReportChange();
    Settle();
    EXPECT_EQ(passesInside, 0) << "a pass started inside the question";
    EXPECT_EQ(Strip("Master Playback Volume")->LeftPos(), 7) << "the change was lost";
}

// The open pipes of this process, of which the test double's card has one.
// Qt's own descriptors (event fds of its threads) come and go; they are
// not counted.
std::size_t OpenPipes()
{
    std::size_t pipes = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string().starts_with("pipe:"))
            ++pipes;
    }
    return pipes;
}

// An unplugged card's descriptor hangs up: the pass finds the card gone,
// the timer looks for it once a second, and its return is waited on through
// the new handle's descriptors. The old ones are not kept.
TEST_F(CardEventsTest, AHangUpIsWaitedOutAndTheReturnWatchedAnew)
{
    StartWithEvents(true);
    std::size_t pipes = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        card->present = false;
        card->HangUp();
        Settle();
        EXPECT_TRUE(form1->Mixer().Presence().Gone());
        EXPECT_FALSE(form1->CardEvents().Watching());
        EXPECT_TRUE(form1->Timer1()->isActive());
        EXPECT_EQ(form1->Timer1()->interval(), 1000);

        card->present = true;
        form1->Timer1OnTimer();
        Settle();
        EXPECT_FALSE(form1->Mixer().Presence().Gone());
        EXPECT_TRUE(form1->CardEvents().Watching());
        EXPECT_FALSE(form1->Timer1()->isActive());
        if (round == 0)
            pipes = OpenPipes();
        EXPECT_EQ(OpenPipes(), pipes) << "descriptors of an earlier handle kept";
    }
    const int32_t shown = Strip("Master Playback Volume")->LeftPos();
    ChangeElsewhere(shown - 3);
    Settle();
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), shown) << "the returned card's changes are not watched";
}

// A channel without a switch is built off and turned on by the pass; a
// rebuild reads the card at once, as no timer brings a pass later.
TEST_F(CardEventsTest, ARebuildIsReadBeforeItIsPainted)
{
    StartWithEvents(false);
    EXPECT_TRUE(Strip("PCM Playback Volume")->Active());
    form1->RebuildAll();
    EXPECT_TRUE(Strip("PCM Playback Volume")->Active()) << "a channel without a switch shown off";
}

// The object a descriptor's wake is delivered to, as the event loop hands
// it over: the notifier whose signal then runs.
class WakeReceiver : public QObject {
public:
    QPointer<QObject> receiver;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::SockAct)
            receiver = watched;
        return false;
    }
};

// A wake that watches the card anew replaces the notifier whose signal it
// runs under: that notifier must outlive its own signal, and the new one
// must wake.
TEST_F(CardEventsTest, AWatchFromANotifiersOwnSignalIsSafe)
{
    AddTypicalCard();
    card->OfferEvents();
    WakeReceiver wakes;
    QCoreApplication::instance()->installEventFilter(&wakes);
    int woken = 0;
    bool emitterLived = true;
    std::unique_ptr<CardEventWatch> watch;
    watch = std::make_unique<CardEventWatch>([&] {
        ++woken;
        uniaud_mixer_query_events(0);
        EXPECT_TRUE(watch->Watch(0));
        emitterLived = emitterLived && wakes.receiver;
    });
    ASSERT_TRUE(watch->Watch(0));
    for (int round = 1; round <= 3; ++round) {
        card->ReportChange();
        Settle();
        EXPECT_EQ(woken, round) << "the notifier that replaced the waking one does not wake";
    }
    QCoreApplication::instance()->removeEventFilter(&wakes);
    EXPECT_TRUE(emitterLived) << "the notifier was deleted under its own signal";
    watch->Stop();
    card->ReportChange();
    Settle();
    EXPECT_EQ(woken, 3) << "a stopped watch woke";
}

// A card whose events cannot be read (its descriptor reports an error, the
// query answers -EIO) but that is still there is still followed: the
// wake's pass reads it, and from then on the timer does.
TEST_F(CardEventsTest, AnEventQueryThatFailsHandsTheCardToThePollTimer)
{
    StartWithEvents(false);
    card->controls[MasterVolume - 1].values[0] = 7;
    card->HangUp();
    Settle();
    EXPECT_EQ(Strip("Master Playback Volume")->LeftPos(), 7) << "the wake's pass did not read the card";
    EXPECT_FALSE(form1->CardEvents().Watching());
    EXPECT_TRUE(form1->Timer1()->isActive()) << "the card is no longer read at all";
    EXPECT_EQ(form1->Timer1()->interval(), 200);

    card->controls[MasterVolume - 1].values[0] = 9;
    form1->Timer1OnTimer();
    EXPECT_EQ(Strip("Master Playback Volume")->LeftPos(), 9);
}

TEST_F(CardEventsTest, ADriverWithoutEventsIsReadOnTheTimer)
{
    AddTypicalCard();
    Start();
    EXPECT_FALSE(form1->CardEvents().Watching());
    EXPECT_TRUE(form1->Timer1()->isActive());
    EXPECT_EQ(form1->Timer1()->interval(), 200);
}

}  // namespace
