// Which ticks of the read-back timer read the card: a tick whose event
// query reports nothing is left out, but the card is read at least once a
// second, at the tick after a reported change, and after every build; what
// the user sees stays as with a pass on every tick.

#include "MainWindowFixture.h"

#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>

#include <cerrno>
#include <string>

using uniaud::Call;

namespace {

constexpr int32_t MasterVolume = 1;  // the typical card's first control

class TimerTicksTest : public MainWindowTest {
protected:
    void StartTypical(bool masterMode, int32_t eventAnswer)
    {
        WriteSettings(std::string("[OPTIONS]\nMASTERMODE=") + (masterMode ? "True" : "False") + "\n");
        AddTypicalCard();
        card->eventAnswer = eventAnswer;
        Start();
    }

    // One tick: 'P' when it read the card, '.' when it did not.
    char Tick()
    {
        const std::size_t reads = card->CallsOf(Call::ReadValue).size();
        form1->Timer1OnTimer();
        QCoreApplication::processEvents();
        return card->CallsOf(Call::ReadValue).size() > reads ? 'P' : '.';
    }

    std::string Ticks(int count)
    {
        std::string passes;
        for (int i = 0; i < count; ++i)
            passes += Tick();
        return passes;
    }
};

TEST_F(TimerTicksTest, ADriverWithoutEventsIsReadOnEveryTick)
{
    StartTypical(true, -ENOSYS);
    EXPECT_EQ(Ticks(6), "PPPPPP");
    EXPECT_EQ(card->CallsOf(Call::QueryEvents).size(), 6u);
}

TEST_F(TimerTicksTest, QuietTicksAreLeftOutButTheCardIsReadOnceASecond)
{
    StartTypical(true, 0);
    // The first tick after the build reads; then every fifth (200 ms each).
    EXPECT_EQ(Ticks(11), "P....P....P");
    form1->RebuildAll();
    EXPECT_EQ(Ticks(3), "P..") << "a rebuild is read at the next tick";
}

// Another program moves Master between two quiet ticks; the card reports
// it: the very next tick follows it (normal mode) or undoes it (master
// mode), as a pass on every tick would.
class ReportedChangeTest : public TimerTicksTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReportedChangeTest, IsFollowedOrUndoneAtTheNextTick)
{
    const bool masterMode = GetParam();
    StartTypical(masterMode, 0);
    EXPECT_EQ(Ticks(2), "P.");
    TVantorControl* master = Strip("Master Playback Volume");
    const int32_t shown = master->LeftPos();
    card->PutValue(0, MasterVolume, shown - 5, 0);
    card->eventAnswer = 1;
    EXPECT_EQ(Tick(), 'P');
    card->eventAnswer = 0;
    if (masterMode) {
        EXPECT_EQ(master->LeftPos(), shown);
        EXPECT_EQ(card->ValueOf(MasterVolume, 0), shown) << "not undone";
    } else {
        EXPECT_EQ(master->LeftPos(), shown - 5) << "not followed";
    }
    EXPECT_EQ(Tick(), '.');
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ReportedChangeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "master" : "normal"; });

// A change the driver does not report (some drivers report none for
// controls the hardware changes) is still caught within a second.
TEST_F(TimerTicksTest, AnUnreportedChangeIsCaughtWithinASecond)
{
    StartTypical(false, 0);
    EXPECT_EQ(Ticks(1), "P");
    TVantorControl* master = Strip("Master Playback Volume");
    const int32_t shown = master->LeftPos();
    card->PutValue(0, MasterVolume, shown - 5, 0);
    EXPECT_EQ(Ticks(4), "....");
    EXPECT_EQ(master->LeftPos(), shown);
    EXPECT_EQ(Tick(), 'P');
    EXPECT_EQ(master->LeftPos(), shown - 5);
}

// Changing the mode reads the card at the next tick, so that master mode
// takes hold at once.
TEST_F(TimerTicksTest, TurningMasterModeOnReadsAtTheNextTick)
{
    StartTypical(false, 0);
    EXPECT_EQ(Ticks(2), "P.");
    form1->MenuItem1OnClick();
    EXPECT_EQ(Ticks(2), "P.");
}

}  // namespace
