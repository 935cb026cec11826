// What the main window does with its strips' events: the writes a switch
// makes, and rebuilds asked for while a strip's question is open.

#include "MainWindowFixture.h"

#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <ostream>
#include <algorithm>

using uniaud::Call;
using uniaud::CallRecord;

namespace {

constexpr int32_t MasterVolumeId = 1;  // the typical card's first control
constexpr int32_t MasterSwitchId = 2;

}  // namespace

std::vector<CallRecord> WritesSince(const uniaud::FakeBackend& card, std::size_t earlier)
{
    const std::vector<CallRecord> writes = card.CallsOf(Call::PutValue);
    return {writes.begin() + static_cast<std::ptrdiff_t>(earlier), writes.end()};
}

CallRecord SwitchWrite(int32_t numid, int32_t value, int32_t channel)
{
    return {.call = Call::PutValue, .numid = numid, .value = value, .channel = channel};
}

// The stereo strip reports both channels and the window writes the switch
// once per value, channel 0 first: a mute that left the right side playing
// would be no mute.
TEST_F(MainWindowTest, StereoSwitchClickMutesEveryValueOfTheSwitch)
{
    AddTypicalCard();
    Start();
    TVantorControl* master = Strip("Master Playback Volume");
    ASSERT_TRUE(master);
    ASSERT_TRUE(master->Active());
    const std::size_t earlier = card->CallsOf(Call::PutValue).size();

    QTest::mouseClick(master->ActiveEb(), Qt::LeftButton);
    EXPECT_EQ(WritesSince(*card, earlier),
              (std::vector<CallRecord>{SwitchWrite(MasterSwitchId, 0, 0), SwitchWrite(MasterSwitchId, 0, 1)}));
    EXPECT_EQ(card->ValueOf(MasterSwitchId, 0), 0);
    EXPECT_EQ(card->ValueOf(MasterSwitchId, 1), 0);
}

TEST_F(MainWindowTest, MonoSwitchClickWritesItsOneValue)
{
    AddTypicalCard();
    Start();
    TVantorControl* line = Strip("Line Playback Volume");
    ASSERT_TRUE(line);
    const int32_t lineSwitch = line->SwId();
    const std::size_t earlier = card->CallsOf(Call::PutValue).size();

    QTest::mouseClick(line->ActiveEb(), Qt::LeftButton);
    EXPECT_EQ(WritesSince(*card, earlier), std::vector<CallRecord>{SwitchWrite(lineSwitch, 0, 0)});
}

// In master mode the window puts a switch turned off elsewhere back on, on
// every value; it reads channel 0 alone.
TEST_F(MainWindowTest, MasterModeTurnsAStereoSwitchBackOnEntirely)
{
    AddTypicalCard();
    Start();
    // Another program turns the whole switch off.
    card->PutValue(0, MasterSwitchId, 0, 0);
    card->PutValue(0, MasterSwitchId, 0, 1);
    const std::size_t earlier = card->CallsOf(Call::PutValue).size();

    form1->RefreshControls();
    EXPECT_EQ(WritesSince(*card, earlier),
              (std::vector<CallRecord>{SwitchWrite(MasterSwitchId, 1, 0), SwitchWrite(MasterSwitchId, 1, 1)}));
    EXPECT_EQ(card->ValueOf(MasterSwitchId, 1), 1);
}

// A question box runs its own event loop. A rebuild delivered inside it
// would replace the strips while the asking strip's handler, or the
// read-back pass over the strips, is still below the box; it must wait
// until the box has returned, and then run.
enum class Asker { StripHandler, ReadBackPass };

void PrintTo(Asker asker, std::ostream* os)
{
    *os << (asker == Asker::StripHandler ? "a strip's handler" : "the read-back pass");
}

class QuestionRebuildTest : public MainWindowTest, public ::testing::WithParamInterface<Asker> {
protected:
    bool Listed(const TVantorControl* strip) const
    {
        const std::vector<TVantorControl*>& strips = form1->Panel().Strips();
        return std::find(strips.begin(), strips.end(), strip) != strips.end();
    }
};

TEST_P(QuestionRebuildTest, WaitsForTheBoxAndThenRuns)
{
    AddTypicalCard();
    Start();
    QPointer<TVantorControl> master = Strip("Master Playback Volume");
    ASSERT_TRUE(master);
    const bool fromStrip = GetParam() == Asker::StripHandler;
    card->Fail(fromStrip ? Call::PutValue : Call::ReadValue, -5, MasterVolumeId);

    int boxes = 0;
    bool keptThroughTheBox = false;
    SetMessageResponder([&](const MessageRequest&) {
        if (++boxes == 1) {
            card->ClearFailures();
            // The asking strip's colour change posts a rebuild; the box's
            // event loop delivers it.
            master->ApplyUserColor(0x00336699u);
            QCoreApplication::processEvents();
            keptThroughTheBox = Listed(master);
        }
        return MessageAnswer::No;
    });
    if (fromStrip)
        QTest::keyClick(master->TrackBarLeft(), Qt::Key_PageUp);
    else
        form1->RefreshControls();

    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(keptThroughTheBox) << "the strips were rebuilt inside the box";
    ASSERT_FALSE(master.isNull());
    QCoreApplication::processEvents();
    EXPECT_FALSE(Listed(master)) << "the held-back rebuild did not run";
    ASSERT_EQ(form1->Panel().Strips().size(), 4u);
    EXPECT_EQ(Strip("Master Playback Volume")->Color(), 0x00336699u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(master.isNull()) << "the replaced strip was kept";
}

INSTANTIATE_TEST_SUITE_P(MainWindow, QuestionRebuildTest, ::testing::Values(Asker::StripHandler, Asker::ReadBackPass),
                         [](const auto& info) { return info.param == Asker::StripHandler ? "strip" : "readback"; });
