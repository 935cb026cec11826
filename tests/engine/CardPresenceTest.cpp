// What the window keeps of a card that went, and what it puts back.

#include "engine/CardPresence.h"

#include "FakeDriver.h"
#include "FakeStrip.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using uniaud::Call;
using uniaud::CallRecord;

namespace {

// The record expected for one write to card 0. Channel 0 is the left side and 1 the right, so a
// left volume of 40 on Master is Put(1, 40, 0).
CallRecord Put(int32_t numid, int32_t value, int32_t channel)
{
    return {Call::PutValue, 0, numid, value, channel};
}

// Master: stereo volume 1 with switch 2; Line: mono volume 3 without switch.
VolumeControlList Channels()
{
    return {
        {.VolumeId = 1, .VolumeName = "Master Playback Volume", .Channels = 2, .VolumeMax = 87,
         .VolumeValue = {10, 10}, .SwitchId = 2, .SwitchName = "Master Playback Switch", .SwitchState = {true, true},
         .HasSwitch = true},
        {.VolumeId = 3, .VolumeName = "Line Playback Volume", .Channels = 1, .VolumeMax = 31, .VolumeValue = {5, 0}},
    };
}

class CardPresenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Added in the order of the ids 1, 2 and 3 that Channels() uses; keep the two lists in
        // step.
        fake->Add({.name = "Master Playback Volume", .count = 2, .max = 87, .values = {}});
        fake->Add({.name = "Master Playback Switch", .type = uniaud::ElemTypeBoolean, .count = 1, .max = 1,
                   .values = {}});
        fake->Add({.name = "Line Playback Volume", .count = 1, .values = {}});
    }

    // The user left Master at 40/30, switched off; Line is not on show.
    void LoseWithMasterShown()
    {
        // The strip lives only as long as this helper, so what the tests later read from presence
        // must have been taken over during Lost.
        FakeStrip master(host, {.volId = 1, .swId = 2, .hasSwitch = true, .stereo = true, .max = 87});
        master.SetLeftPos(40);
        master.SetRightPos(30);
        master.SetActive(false);
        presence.Lost(Channels(), {&master});
        // Drops whatever was recorded so far, so that a test sees only the calls made by putting
        // the values back.
        fake->calls.clear();
    }

    // Declared first, so the fake driver is built before the host and the presence and outlives
    // them both.
    FakeDriver fake;
    RecordingHost host;
    CardPresence presence;
};

TEST_F(CardPresenceTest, KeepsTheValuesShownOverThoseLastRead)
{
    EXPECT_FALSE(presence.Gone());
    LoseWithMasterShown();
    EXPECT_TRUE(presence.Gone());
    ASSERT_EQ(presence.LastKnown().size(), 2u);
    const VolumeControl& master = presence.LastKnown()[0];
    // The 40/30 on the strip replaces the 10/10 that Channels() read.
    EXPECT_EQ(master.VolumeValue, (std::array<int32_t, 2>{40, 30}));
    EXPECT_FALSE(master.SwitchState[0]);
    EXPECT_EQ(presence.LastKnown()[1], Channels()[1]) << "a channel not on show keeps what was read";

    // Returned also empties the kept list, so LastKnown has to be read before it.
    presence.Returned();
    EXPECT_FALSE(presence.Gone());
    EXPECT_TRUE(presence.LastKnown().empty());
}

TEST_F(CardPresenceTest, AChannelWithoutAStripTakesNoSwitchFromIt)
{
    // Line has a strip here, but neither the strip nor the channel has a switch. SetActive(true)
    // must therefore leave SwitchState false, while the volume still goes from the 5 last read to
    // the 7 shown.
    FakeStrip line(host, {.volId = 3, .max = 31});
    line.SetLeftPos(7);
    line.SetActive(true);
    presence.Lost(Channels(), {&line});
    EXPECT_EQ(presence.LastKnown()[1].VolumeValue[0], 7);
    EXPECT_FALSE(presence.LastKnown()[1].SwitchState[0]);
    EXPECT_EQ(presence.LastKnown()[0], Channels()[0]);
}

struct ReturnCase {
    const char* name;
    std::function<void(VolumeControl&)> change;  // how the returned card's Master differs
    // The driver calls expected, in order. An empty list also makes the test require that Master's
    // entry in the returned list is left as it was.
    std::vector<CallRecord> traffic;
};

void PrintTo(const ReturnCase& c, std::ostream* out)
{
    *out << c.name;
}

class PutBack : public CardPresenceTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(PutBack, WritesOnlyWhereTheReturnedControlIsTheSame)
{
    LoseWithMasterShown();
    // The returned card starts at 10/10 with its switch on, so an unchanged Master differs from
    // the kept 40/30 and off in all three values.
    VolumeControlList returned = Channels();
    GetParam().change(returned[0]);
    // Taken after the case's change, so a difference later can only come from the call under test.
    const VolumeControl before = returned[0];

    presence.PutBackShownValues(returned, host);

    // Reads are recorded as well as writes, so an extra read would fail the case just as a wrong
    // write would.
    EXPECT_EQ(fake->calls, GetParam().traffic);
    if (GetParam().traffic.empty()) {
        EXPECT_EQ(returned[0], before);
    } else {
        // The list passed in is updated along with the driver, so both hold 40/30 afterwards.
        EXPECT_EQ(returned[0].VolumeValue, (std::array<int32_t, 2>{40, 30}));
    }
    EXPECT_EQ(returned[1], Channels()[1]) << "Line had no strip";
    EXPECT_TRUE(host.questions.empty());
}

// The order counts, as the lists are compared element by element: left, right, then a single
// switch write of 0 for off.
const std::vector<CallRecord> AllPutBack = {Put(1, 40, 0), Put(1, 30, 1), Put(2, 0, 0)};

// A different or read-only switch costs only the switch write. A different volume id, name, index,
// range or channel count drops the volume writes and the switch write together. OtherId gives
// Master the id 3 that belongs to Line, so a match by number alone would take it for Line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PutBack,
    ::testing::Values(ReturnCase{"SameCard", [](VolumeControl&) {}, AllPutBack},
                      ReturnCase{"SameValuesWriteNothing",
                                 [](VolumeControl& c) {
                                     // Exactly what LoseWithMasterShown left, so there is nothing
                                     // to write.
                                     c.VolumeValue = {40, 30};
                                     c.SwitchState = {false, false};
                                 },
                                 {}},
                      ReturnCase{"OtherSwitchKeepsItsState", [](VolumeControl& c) { c.SwitchId = 9; },
                                 {Put(1, 40, 0), Put(1, 30, 1)}},
                      ReturnCase{"ReadOnlySwitchKeepsItsState", [](VolumeControl& c) { c.SwitchReadOnly = true; },
                                 {Put(1, 40, 0), Put(1, 30, 1)}},
                      ReturnCase{"OtherId", [](VolumeControl& c) { c.VolumeId = 3; }, {}},
                      ReturnCase{"OtherName", [](VolumeControl& c) { c.VolumeName = "Speaker Playback Volume"; }, {}},
                      ReturnCase{"OtherIndex", [](VolumeControl& c) { c.volumeIndex = 1; }, {}},
                      ReturnCase{"OtherRange", [](VolumeControl& c) { c.VolumeMax = 127; }, {}},
                      ReturnCase{"OtherMinimum", [](VolumeControl& c) { c.VolumeMin = -10; }, {}},
                      ReturnCase{"Mono", [](VolumeControl& c) { c.Channels = 1; }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hardware set it while the card was away; the window has no say.
TEST_F(CardPresenceTest, AReadOnlyVolumeKeepsTheReturnedCardsValues)
{
    LoseWithMasterShown();
    VolumeControlList returned = Channels();
    returned[0].VolumeReadOnly = true;
    presence.PutBackShownValues(returned, host);
    // The switch is judged apart from the volume: it is still written off although the volume
    // stays at 10/10.
    EXPECT_EQ(fake->calls, (std::vector<CallRecord>{Put(2, 0, 0)}));
    EXPECT_EQ(returned[0].VolumeValue, (std::array<int32_t, 2>{10, 10}));
}

TEST_F(CardPresenceTest, ACardAnswersAgainWhenItOpensAndNoControlFindsItGone)
{
    fake->present = false;
    EXPECT_FALSE(CardAnswersAgain(0));
    fake->present = true;
    // The card opens now, but a control read that ends in -ENODEV still counts as gone.
    fake->Fail(Call::GetControlValue, -ENODEV, 3);
    EXPECT_FALSE(CardAnswersAgain(0));
    EXPECT_EQ(uniaud_card_gone(0), 1);
    // Another failure is the rebuild's to report, as at start-up.
    fake->Fail(Call::GetControlValue, -EIO, 3);
    // Cleared so that the counts below cover the last attempt alone.
    fake->calls.clear();
    EXPECT_TRUE(CardAnswersAgain(0));
    EXPECT_EQ(uniaud_card_gone(0), 0);
    // One reopening, three reads for the three controls added in SetUp and no write: the check
    // looks at the card but sets nothing.
    EXPECT_EQ(fake->CallsOf(Call::ReopenCard).size(), 1u);
    EXPECT_EQ(fake->CallsOf(Call::GetControlValue).size(), 3u);
    EXPECT_TRUE(fake->CallsOf(Call::PutValue).empty());
    EXPECT_TRUE(host.log.empty());
}

TEST_F(CardPresenceTest, ACardGoneFromTheStartHasNothingToPutBack)
{
    // Gone does not depend on the kept list. With nothing kept it is still true, and putting back
    // then makes no call and leaves the returned list alone.
    presence.Lost({}, {});
    EXPECT_TRUE(presence.Gone());
    EXPECT_TRUE(presence.LastKnown().empty());
    VolumeControlList returned = Channels();
    presence.PutBackShownValues(returned, host);
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_EQ(returned, Channels());
}

}  // namespace
