// Values real cards hold: volumes below 0 (ranges such as -10239..400), and
// volumes and switches that only the card's hardware sets.

#include "MainWindowFixture.h"

#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

using uniaud::Call;
using uniaud::CallRecord;
using uniaud::FakeControl;

namespace {

// Drives the main window against a fake card and checks what the strips show, what gets written to
// the card, and whether the user is asked anything. A test fills the card, calls Start(), changes
// the card's values behind the window's back, and then runs RefreshControls() or Timer1OnTimer()
// by hand. Controls are numbered from 1 in the order of their Add() calls, so the numids used here
// hold only while that order stays. The card outlives Stop(), which lets a test change it between
// two runs of the window.
constexpr int32_t Pcm = 1;
constexpr int32_t HwVolume = 3;
constexpr int32_t HwSwitch = 4;

// Writes to any of the given controls.
std::size_t WritesTo(const uniaud::FakeBackend& card, std::initializer_list<int32_t> numids)
{
    // Counts write calls, not changed values: a write that puts back the same number counts too,
    // so a result of 0 means the control was left alone entirely.
    const std::vector<CallRecord> writes = card.CallsOf(Call::PutValue);
    return static_cast<std::size_t>(std::count_if(writes.begin(), writes.end(), [&](const CallRecord& w) {
        return std::find(numids.begin(), numids.end(), w.numid) != numids.end();
    }));
}

bool TextFits(const ValueText* label)
{
    // Compares the text's width in the label's own font with the label's width, so a long value
    // such as -10239 that would be cut off fails here although text() is right.
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->geometry().width();
}

class CardValuesTest : public MainWindowTest {
protected:
    // A Raspberry Pi's PCM below 0, and a monitor volume and switch that
    // follow the device's knob.
    void AddCard()
    {
        card->Add(FakeControl{.name = "PCM Playback Volume", .min = -10239, .max = 400, .values = {-1994}});
        card->Add(FakeControl{.name = "PCM Playback Switch", .type = 1, .max = 1, .values = {1}});
        // Read access alone is what makes this control and the next one read-only. The PCM pair
        // above keeps the default access and stays operable.
        card->Add(FakeControl{.name = "Master HW Playback Volume", .count = 2, .max = 127, .values = {108, 108},
                              .access = uniaud::ElemAccessRead});
        card->Add(FakeControl{.name = "Master HW Playback Switch", .type = 1, .count = 2, .max = 1,
                              .values = {1, 1}, .access = uniaud::ElemAccessRead});
    }

    void SetCard(int32_t numid, std::vector<int32_t> values)
    {
        // Numids start at 1 and the vector at 0, so numid 3 is controls[2]. It changes the stored
        // values directly and records no write, as a change made by the hardware would.
        card->controls[static_cast<std::size_t>(numid - 1)].values = std::move(values);
    }
};

}  // namespace

TEST_F(CardValuesTest, AVolumeBelowZeroIsShownAndFollowedWithoutAQuestion)
{
    // Master mode has to be off here: with it on, the read-back would undo the change to -10239
    // instead of following it.
    WriteSettings("[OPTIONS]\nMASTERMODE=False\n");
    AddCard();
    Start();
    TVantorControl* pcm = Strip("PCM Playback Volume");
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->LeftMin(), -10239);
    EXPECT_EQ(pcm->LeftMax(), 400);
    EXPECT_EQ(pcm->LeftPos(), -1994);
    EXPECT_EQ(pcm->LabelLeft()->text(), "-1994");
    EXPECT_TRUE(TextFits(pcm->LabelLeft()));

    // -10239 is the control's minimum, so this covers the lowest position and the longest text of
    // the range. The second read-back finds the value already shown and must stay just as quiet.
    SetCard(Pcm, {-10239});
    form1->RefreshControls();
    form1->RefreshControls();
    EXPECT_EQ(pcm->LeftPos(), -10239);
    EXPECT_EQ(pcm->LabelLeft()->text(), "-10239");
    EXPECT_TRUE(TextFits(pcm->LabelLeft()));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(questions.empty()) << questions.front().text;
    EXPECT_FALSE(Logged("RC11: VolId:1  Ch:0  VolVal = -10239"));
}

TEST_F(CardValuesTest, MasterModePutsAVolumeBelowZeroBack)
{
    AddCard();
    Start();
    // No settings are written in this test, so it relies on master mode being on by default: the
    // card goes to -3000 and the read-back returns it to -1994, the value it had at the start.
    SetCard(Pcm, {-3000});
    form1->RefreshControls();
    EXPECT_EQ(card->ValueOf(Pcm, 0), -1994);
    EXPECT_TRUE(questions.empty()) << questions.front().text;
}

TEST_F(CardValuesTest, ReadOnlyValuesAreShownButNotOperable)
{
    AddCard();
    Start();
    TVantorControl* hw = Strip("Master HW Playback Volume");
    ASSERT_TRUE(hw);
    EXPECT_EQ(hw->LeftPos(), 108);
    EXPECT_EQ(hw->RightPos(), 108);
    EXPECT_TRUE(hw->Active());
    EXPECT_FALSE(hw->TrackBarLeft()->isEnabled());
    EXPECT_FALSE(hw->TrackBarRight()->isEnabled());
    EXPECT_FALSE(hw->LockedEb()->isEnabled());
    EXPECT_FALSE(hw->LockedEb()->isChecked()) << "a linked slider would show the other channel's value";
    EXPECT_FALSE(hw->ActiveEb()->isEnabled());

    // The counterpart: on the same card a writable control keeps its slider and its switch box
    // enabled, so the disabling depends on the control and not on the card.
    TVantorControl* pcm = Strip("PCM Playback Volume");
    ASSERT_TRUE(pcm);
    EXPECT_TRUE(pcm->TrackBarLeft()->isEnabled());
    EXPECT_TRUE(pcm->ActiveEb()->isEnabled());
}

// The build, master mode's undo, a rebuild and the next start's restore
// all leave what the hardware sets alone, and none of them asks.
TEST_F(CardValuesTest, ReadOnlyValuesAreFollowedAndNeverWritten)
{
    AddCard();
    Start();
    EXPECT_EQ(WritesTo(*card, {HwVolume, HwSwitch}), 0u);

    // The two channels differ on purpose. A linked strip would pull 90 and 80 together, so reading
    // both back below also shows that the link stays off.
    SetCard(HwVolume, {90, 80});
    SetCard(HwSwitch, {0, 0});
    form1->RefreshControls();
    form1->RefreshControls();
    TVantorControl* hw = Strip("Master HW Playback Volume");
    ASSERT_TRUE(hw);
    EXPECT_FALSE(hw->Active());
    SetCard(HwSwitch, {1, 1});
    form1->RefreshControls();
    EXPECT_EQ(hw->LeftPos(), 90);
    EXPECT_EQ(hw->RightPos(), 80);

    form1->RebuildAll();
    Stop();
    // The card moves to 100 while no window runs. Showing 100 after the start means that the strip
    // took the card's value and not the 90 of the previous run.
    SetCard(HwVolume, {100, 100});
    Start();
    // The strip is looked up again because the rebuild and the restart destroyed the one that hw
    // points to.
    EXPECT_EQ(Strip("Master HW Playback Volume")->LeftPos(), 100);
    EXPECT_EQ(WritesTo(*card, {HwVolume, HwSwitch}), 0u);
    EXPECT_TRUE(questions.empty()) << questions.front().text;
}

namespace {

// Values a slider cannot show as stored: a signed byte reported unsigned
// (232 of -24..24), one step past the end (11 of 0..10), and a 64-bit
// control's value cut to 32 bits by the driver interface.
class OutsideRangeTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    // Numids by the order of the Add() calls in StartCard(); both must change together.
    static constexpr int32_t Mic = 1;
    static constexpr int32_t Target = 2;
    static constexpr int32_t Wide = 3;

    void StartCard()
    {
        // The parameter chooses the mode: true runs the test in master mode, false in the mode
        // that follows the card.
        WriteSettings(std::string("[OPTIONS]\nMASTERMODE=") + (GetParam() ? "True" : "False") + "\n");
        card->Add(FakeControl{.name = "Front Mic Playback Volume", .count = 2, .min = -24, .max = 24,
                              .values = {232, 232}});
        card->Add(FakeControl{.name = "Target Playback Volume", .max = 10, .values = {11}});
        card->Add(FakeControl{.name = "Wide Playback Volume", .max = INT32_MAX, .values = {INT32_MAX}});
        Start();
    }
};

}  // namespace

TEST_P(OutsideRangeTest, IsShownAtTheSlidersEndAndWrittenOnlyWhenTheUserMovesIt)
{
    StartCard();
    TVantorControl* mic = Strip("Front Mic Playback Volume");
    ASSERT_TRUE(mic);
    // 232 lies above 24, so the slider stops at its upper end. The value is not reinterpreted as a
    // signed byte, which would give 232 - 256 = -24.
    EXPECT_EQ(mic->LeftPos(), 24);
    EXPECT_EQ(mic->RightPos(), 24);
    EXPECT_EQ(Strip("Target Playback Volume")->LeftPos(), 10);
    EXPECT_EQ(Strip("Wide Playback Volume")->LeftPos(), INT32_MAX);
    EXPECT_EQ(WritesTo(*card, {Mic, Target, Wide}), 0u) << "the build";

    form1->RefreshControls();
    form1->RefreshControls();
    EXPECT_EQ(WritesTo(*card, {Mic, Target, Wide}), 0u) << "the read-back";
    EXPECT_EQ(card->ValueOf(Mic, 0), 232);
    EXPECT_EQ(card->ValueOf(Target, 0), 11);
    EXPECT_TRUE(questions.empty());

    // Another program puts another value beyond the range: followed and not
    // written, or in master mode undone, as any change made elsewhere.
    card->controls[Mic - 1].values = {-100, 232};
    // The left channel now holds -100 and the right still 232. When followed, -100 is shown at the
    // lower end, -24, while the right side stays at 24; in master mode one write undoes the left
    // and the right keeps its 232.
    form1->RefreshControls();
    EXPECT_EQ(WritesTo(*card, {Mic}), GetParam() ? 1u : 0u);
    EXPECT_EQ(mic->LeftPos(), GetParam() ? 24 : -24);
    EXPECT_EQ(mic->RightPos(), 24);
    EXPECT_EQ(card->ValueOf(Mic, 1), 232);

    // The user moves the slider: from then on the card has the user's value.
    Strip("Target Playback Volume")->TrackBarLeft()->triggerAction(QSlider::SliderSingleStepSub);
    // The step counts from the shown position, 10, and not from the stored 11, so the card gets 9.
    // The read-back after it must not bring 11 back, in master mode either.
    EXPECT_EQ(card->ValueOf(Target, 0), 9);
    form1->RefreshControls();
    EXPECT_EQ(card->ValueOf(Target, 0), 9);
}

TEST_P(OutsideRangeTest, StaysTheCardsWhenTheCardGoesAndComesBack)
{
    StartCard();
    card->present = false;
    // The timer's handler is called directly, so the test needs no waiting. The assertion on
    // Gone() makes sure that the loss was noticed; without it the checks at the end could pass
    // with no return of the card having taken place.
    form1->Timer1OnTimer();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form1->Mixer().Presence().Gone());
    card->present = true;
    form1->Timer1OnTimer();
    QCoreApplication::processEvents();
    ASSERT_FALSE(form1->Mixer().Presence().Gone());
    EXPECT_EQ(WritesTo(*card, {Mic, Target, Wide}), 0u);
    EXPECT_EQ(card->ValueOf(Mic, 0), 232);
    EXPECT_EQ(card->ValueOf(Wide, 0), INT32_MAX);
}

INSTANTIATE_TEST_SUITE_P(Modes, OutsideRangeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Master" : "Following"; });
