/*
 * Runs RefreshStrip on a strip and a fake card that may disagree, driven by a table of cases.
 * SetUp brings the strip into its state, then gives the card its values and any failure, and drops
 * the calls and log lines this caused. One test runs a single pass and compares the driver
 * traffic, the log, the strip and the card. The other runs a second pass, to show that both sides
 * have settled or that a lasting failure is handled the same way again.
 */
#include "engine/ReadBack.h"

#include "FakeDriver.h"
#include "FakeStrip.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

using uniaud::Call;
using uniaud::CallRecord;

namespace {

// These numids follow from the order of the Add calls in SetUp, and SetCard and Held use numid - 1
// as index into the fake's controls. Swapping the Add calls would break all of them.
constexpr int32_t VolumeNumid = 1;
constexpr int32_t SwitchNumid = 2;

// The fourth field is the value, which stays 0 for a read; the channel comes last.
CallRecord Get(int32_t numid, int32_t channel)
{
    return {Call::ReadValue, 0, numid, 0, channel};
}

// The value comes before the channel: Put(1, 40, 0) writes 40 to channel 0 of the volume.
CallRecord Put(int32_t numid, int32_t value, int32_t channel)
{
    return {Call::PutValue, 0, numid, value, channel};
}

// What the strip shows. Right and locked are ignored on a mono strip.
struct StripState {
    // The defaults match those of CardState, an active strip at 30/30 and a card switched on at
    // 30/30, so a case that names neither starts with both sides in agreement. Changing one set of
    // defaults means changing the other.
    bool active = true;
    int32_t left = 30;
    int32_t right = 30;
    bool locked = false;
    bool operator==(const StripState&) const = default;
};

// GoogleTest finds this function by argument type and uses it to show both states in words when a
// comparison fails.
void PrintTo(const StripState& s, std::ostream* os)
{
    *os << "{active " << s.active << ", " << s.left << "/" << s.right << ", locked " << s.locked << "}";
}

// What the driver holds.
struct CardState {
    int32_t switchValue = 1;
    int32_t left = 30;
    int32_t right = 30;
    bool operator==(const CardState&) const = default;
};

void PrintTo(const CardState& c, std::ostream* os)
{
    *os << "{switch " << c.switchValue << ", " << c.left << "/" << c.right << "}";
}

// Passed to the fake's Fail in SetUp and left in place, so it also strikes in the second pass of
// RepeatsOnlyWhatStillDiffers.
struct Failure {
    Call call;
    int32_t code;
    int32_t numid;
};

// A case names only what differs from a writable mono volume from 0 to 100 with a switch, in
// normal mode. The expected states also start from the defaults, not from strip and card: a strip
// that begins switched off and stays so has to say .active = false in both strip and stripAfter.
struct RefreshCase {
    std::string name{};
    bool masterMode = false;
    bool stereo = false;
    bool hasSwitch = true;
    // Kept apart from hasSwitch so that a case can make the two contradict each other.
    int32_t swId = SwitchNumid;
    int32_t min = 0;  // of the volume; the maximum is 100
    bool volReadOnly = false;
    bool swReadOnly = false;
    StripState strip{};
    CardState card{};
    std::optional<Failure> failure{};
    StripState stripAfter{};
    CardState cardAfter{};
    std::vector<CallRecord> traffic{};
    std::vector<std::string> log{};
};

// Prints just the name, in place of the raw bytes GoogleTest shows for a type it cannot print.
void PrintTo(const RefreshCase& c, std::ostream* os)
{
    *os << c.name;
}

// The order in traffic matters. In NormalLinkedStereoFollowsChannel0OnBothChannels the read of
// channel 0 finds 40; setting the left slider moves the right one first, so channel 1 is written
// before channel 0. The read of channel 1 then finds 40 already there and writes nothing. With a
// change to 50 on channel 1, channel 0 is written first for the same reason. In master mode the
// strip wins instead: the card's 40 is overwritten with the strip's 30, unless the control is
// read-only.
const RefreshCase RefreshCases[] = {
    {.name = "NormalMonoAgreesReadsOnly",
     .traffic = {Get(2, 0), Get(1, 0)}},
    {.name = "NormalMonoFollowsTheDriverAndWritesTheValueBack",
     .card = {.left = 40},
     .stripAfter = {.left = 40},
     .cardAfter = {.left = 40},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, 40, 0)}},
    {.name = "MasterMonoWritesItsOwnValue",
     .masterMode = true,
     .card = {.left = 40},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, 30, 0)}},
    {.name = "NormalLinkedStereoFollowsChannel0OnBothChannels",
     .stereo = true,
     .strip = {.locked = true},
     .card = {.left = 40},
     .stripAfter = {.left = 40, .right = 40, .locked = true},
     .cardAfter = {.left = 40, .right = 40},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, 40, 1), Put(1, 40, 0), Get(1, 1)}},
    {.name = "NormalLinkedStereoFollowsChannel1OnBothChannels",
     .stereo = true,
     .strip = {.locked = true},
     .card = {.right = 50},
     .stripAfter = {.left = 50, .right = 50, .locked = true},
     .cardAfter = {.left = 50, .right = 50},
     .traffic = {Get(2, 0), Get(1, 0), Get(1, 1), Put(1, 50, 0), Put(1, 50, 1)}},
    {.name = "NormalUnlinkedStereoFollowsEachChannel",
     .stereo = true,
     .card = {.left = 40, .right = 10},
     .stripAfter = {.left = 40, .right = 10},
     .cardAfter = {.left = 40, .right = 10},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, 40, 0), Get(1, 1), Put(1, 10, 1)}},
    {.name = "MasterStereoWritesBothChannelsBack",
     .masterMode = true,
     .stereo = true,
     .strip = {.left = 30, .right = 35, .locked = false},
     .card = {.left = 40, .right = 45},
     .stripAfter = {.left = 30, .right = 35},
     .cardAfter = {.left = 30, .right = 35},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, 30, 0), Get(1, 1), Put(1, 35, 1)}},
    {.name = "NormalSwitchOffElsewhereTurnsTheStripOffAndStopsVolumeReads",
     .stereo = true,
     .strip = {.locked = true},
     .card = {.switchValue = 0, .left = 40},
     .stripAfter = {.active = false, .locked = false},
     .cardAfter = {.switchValue = 0, .left = 40},
     .traffic = {Get(2, 0)}},
    {.name = "NormalSwitchOnElsewhereTurnsTheStripOnAndReadsVolumes",
     .stereo = true,
     .strip = {.active = false},
     .card = {.left = 40, .right = 40},
     .stripAfter = {.left = 40, .right = 40, .locked = true},
     .cardAfter = {.left = 40, .right = 40},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, 40, 1), Put(1, 40, 0), Get(1, 1)}},
    {.name = "MasterSwitchOffElsewhereIsTurnedOnAgain",
     .masterMode = true,
     .card = {.switchValue = 0},
     .traffic = {Get(2, 0), Put(2, 1, 0), Get(1, 0)}},
    {.name = "MasterSwitchOnElsewhereIsTurnedOffAgainWithoutVolumeRead",
     .masterMode = true,
     .strip = {.active = false},
     .card = {.left = 40},
     .stripAfter = {.active = false},
     .cardAfter = {.switchValue = 0, .left = 40},
     .traffic = {Get(2, 0), Put(2, 0, 0)}},
    {.name = "SwitchedOffChannelIgnoresVolumeChangedElsewhere",
     .strip = {.active = false},
     .card = {.switchValue = 0, .left = 40},
     .stripAfter = {.active = false},
     .cardAfter = {.switchValue = 0, .left = 40},
     .traffic = {Get(2, 0)}},
    {.name = "StripWithoutSwitchIsSetOnAndLinkedWhenEqual",
     .stereo = true,
     .hasSwitch = false,
     .swId = 0,
     .strip = {.active = true, .locked = false},
     .stripAfter = {.locked = true},
     .traffic = {Get(1, 0), Get(1, 1)}},
    {.name = "StripWithoutSwitchIsSetOnAndUnlinkedWhenDifferent",
     .stereo = true,
     .hasSwitch = false,
     .swId = 0,
     .strip = {.active = false, .right = 35, .locked = true},
     .card = {.right = 35},
     .stripAfter = {.right = 35, .locked = false},
     .cardAfter = {.right = 35},
     .traffic = {Get(1, 0), Get(1, 1)}},
    {.name = "NegativeSwitchIdCountsAsNoSwitch",
     .swId = -1,
     .strip = {.active = false},
     .traffic = {Get(1, 0)}},
    {.name = "SwitchWithoutIdIsInconsistent",
     .swId = 0,
     .strip = {.active = false},
     .stripAfter = {.active = false},
     .log = {"RC08: SwId:0  HasSwitch:true", "Error: RC09: Inconsistent data 0 & true"}},
    {.name = "IdWithoutSwitchIsInconsistentAndVolumeStillRead",
     .hasSwitch = false,
     .card = {.left = 40},
     .stripAfter = {.left = 40},
     .cardAfter = {.left = 40},
     .traffic = {Get(1, 0), Put(1, 40, 0)},
     .log = {"RC08: SwId:2  HasSwitch:false", "Error: RC09: Inconsistent data 2 & false"}},
    {.name = "FailingSwitchReadIsReportedAndVolumeStillRead",
     .card = {.switchValue = 0, .left = 40},
     .failure = Failure{Call::ReadValue, -EINVAL, SwitchNumid},
     .stripAfter = {.left = 40},
     .cardAfter = {.switchValue = 0, .left = 40},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, 40, 0)},
     .log = {"RC02: SwId:2  Ch:0  SwVal = -22", "Error: RC03: uniaud_mixer_get_value: error $FFFFFFEA"}},
    {.name = "FailingVolumeReadsAreReportedPerChannel",
     .stereo = true,
     .card = {.left = 40, .right = 40},
     .failure = Failure{Call::ReadValue, -EIO, VolumeNumid},
     .cardAfter = {.left = 40, .right = 40},
     .traffic = {Get(2, 0), Get(1, 0), Get(1, 1)},
     .log = {"RC11: VolId:1  Ch:0  VolVal = -5", "Error: RC12: uniaud_mixer_get_value: error $FFFFFFFB",
             "RC14: VolId:1  Ch:1  VolVal = -5", "Error: RC15: uniaud_mixer_get_value: error $FFFFFFFB"}},
    {.name = "MasterWriteRefusedIsReportedAndStripKept",
     .masterMode = true,
     .card = {.left = 40},
     .failure = Failure{Call::PutValue, -EINVAL, VolumeNumid},
     .cardAfter = {.left = 40},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, 30, 0)},
     .log = {"WVC2: VolId:1  Ch:0  VolVal = 30", "Error: WVC3: uniaud_mixer_put_value: error $FFFFFFEA"}},
    {.name = "SwitchReadFindingTheCardGoneIsTheStripsOnlyCall",
     .stereo = true,
     .failure = Failure{Call::ReadValue, -ENODEV, SwitchNumid},
     .traffic = {Get(2, 0)},
     .log = {"RC02: SwId:2  Ch:0  SwVal = -19", "Error: RC03: uniaud_mixer_get_value: error $FFFFFFED"}},
    {.name = "VolumeReadFindingTheCardGoneLeavesChannel1Unread",
     .stereo = true,
     .failure = Failure{Call::ReadValue, -ENODEV, VolumeNumid},
     .traffic = {Get(2, 0), Get(1, 0)},
     .log = {"RC11: VolId:1  Ch:0  VolVal = -19", "Error: RC12: uniaud_mixer_get_value: error $FFFFFFED"}},
    {.name = "MasterWriteFindingTheCardGoneLeavesChannel1Unread",
     .masterMode = true,
     .stereo = true,
     .card = {.left = 40},
     .failure = Failure{Call::PutValue, -ENODEV, VolumeNumid},
     .cardAfter = {.left = 40},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, 30, 0)},
     .log = {"WVC2: VolId:1  Ch:0  VolVal = 30", "Error: WVC3: uniaud_mixer_put_value: error $FFFFFFED"}},
    // A volume below 0 inside its range is a value, not an error code.
    {.name = "NormalNegativeVolumeIsFollowed",
     .min = -10239,
     .card = {.left = -1994},
     .stripAfter = {.left = -1994},
     .cardAfter = {.left = -1994},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, -1994, 0)}},
    {.name = "MasterNegativeVolumeIsWrittenOver",
     .masterMode = true,
     .min = -10239,
     .card = {.left = -1994},
     .traffic = {Get(2, 0), Get(1, 0), Put(1, 30, 0)}},
    {.name = "NormalNegativeRightVolumeIsFollowed",
     .stereo = true,
     .min = -100,
     .card = {.right = -1},
     .stripAfter = {.right = -1},
     .cardAfter = {.right = -1},
     .traffic = {Get(2, 0), Get(1, 0), Get(1, 1), Put(1, -1, 1)}},
    // What the card's hardware sets is followed in either mode, never written.
    {.name = "MasterReadOnlyVolumeFollowsTheCard",
     .masterMode = true,
     .volReadOnly = true,
     .card = {.left = 40},
     .stripAfter = {.left = 40},
     .cardAfter = {.left = 40},
     .traffic = {Get(2, 0), Get(1, 0)}},
    {.name = "NormalReadOnlyStereoVolumeIsNeverLinked",
     .stereo = true,
     .volReadOnly = true,
     .strip = {.locked = true},
     .card = {.left = 40, .right = 10},
     .stripAfter = {.left = 40, .right = 10},
     .cardAfter = {.left = 40, .right = 10},
     .traffic = {Get(2, 0), Get(1, 0), Get(1, 1)}},
    {.name = "MasterReadOnlySwitchFollowsTheCard",
     .masterMode = true,
     .stereo = true,
     .swReadOnly = true,
     .card = {.switchValue = 0},
     .stripAfter = {.active = false},
     .cardAfter = {.switchValue = 0},
     .traffic = {Get(2, 0)}},
};

constexpr uint32_t ReadOnly = uniaud::ElemAccessRead;
constexpr uint32_t ReadWrite = uniaud::ElemAccessRead | uniaud::ElemAccessWrite;

class ReadBackPass : public testing::TestWithParam<RefreshCase> {
protected:
    // A volume control (numid 1) and a mono switch (numid 2) on the card, and
    // a strip showing them in the case's state. Setting the strip up writes
    // to the driver like the layout does; the card then takes the case's
    // values as if another program had changed them.
    void SetUp() override
    {
        const RefreshCase& c = GetParam();
        const int32_t count = c.stereo ? 2 : 1;
        // Must be added first to get numid 1. The values stay empty here because SetCard fills
        // them in once the strip is set up.
        fake->Add({.name = "Master Playback Volume", .count = count, .min = c.min, .max = 100, .values = {},
                   .access = c.volReadOnly ? ReadOnly : ReadWrite});
        fake->Add({.name = "Master Playback Switch", .type = uniaud::ElemTypeBoolean, .count = 1, .max = 1,
                   .values = {}, .access = c.swReadOnly ? ReadOnly : ReadWrite});
        // The strip's maximum is left at its default of 100, equal to the control's; the minimum
        // must be passed on, or the slider would clamp a value like -1994 to 0.
        strip.emplace(host, FakeStrip::Setup{.volId = VolumeNumid, .swId = c.swId, .hasSwitch = c.hasSwitch,
                                             .stereo = c.stereo, .min = c.min, .volReadOnly = c.volReadOnly,
                                             .swReadOnly = c.swReadOnly});
        // Positions are set while the strip is still unlinked. On a linked strip, moving the right
        // slider to 35 would pull the left one from 30 to 35 too.
        strip->SetLeftPos(c.strip.left);
        strip->SetRightPos(c.strip.right);
        // Has to follow the positions, since switching a writable stereo strip on links it when
        // both are equal.
        strip->SetActive(c.strip.active);
        // Comes last to override the link that SetActive chose. An unlinked case at 30/30 would
        // otherwise start linked, and following 40 on the left would drag the right along. On a
        // mono or read-only strip the request has no effect.
        strip->SetLocked(c.strip.locked);
        // Only now does the card get its values, because the slider moves above write to the
        // driver and would overwrite them.
        SetCard(c.card);
        // Set after the strip is ready: its sliders start at 0, so moving them to 30 writes to the
        // driver, and a PutValue failure would strike there instead of in the pass under test.
        if (c.failure)
            fake->Fail(c.failure->call, c.failure->code, c.failure->numid);
        // Leaves only what the pass itself does for the comparison. The host's questions are not
        // cleared, so the count in RepeatsOnlyWhatStillDiffers relies on the setup asking none.
        fake->calls.clear();
        host.log.clear();
    }

    // Changes the fake's values directly, as another program would, without going through the
    // strip or the host. A mono volume gets a single value, matching its count of 1.
    void SetCard(const CardState& card)
    {
        fake->controls[SwitchNumid - 1].values = {card.switchValue};
        fake->controls[VolumeNumid - 1].values = {card.left};
        if (GetParam().stereo)
            fake->controls[VolumeNumid - 1].values.push_back(card.right);
    }

    StripState Shown() const
    {
        const bool stereo = GetParam().stereo;
        // A mono strip has no right slider and no link, so 30 and false, the defaults of
        // StripState, stand in. Without them each mono case would have to spell out values that
        // mean nothing.
        return {strip->Active(), strip->LeftPos(), stereo ? strip->RightPos() : 30, stereo && strip->Locked()};
    }

    CardState Held() const
    {
        const auto& volume = fake->controls[VolumeNumid - 1].values;
        // The second value exists only for a stereo control, so a mono card reports the default 30
        // instead of reading past the end of the vector.
        return {fake->ValueOf(SwitchNumid, 0), volume[0], GetParam().stereo ? volume[1] : 30};
    }

    // Declared first, so the fake driver is destroyed last and stays installed as long as the host
    // and the strip exist. The strip holds a reference to the host and goes before it.
    FakeDriver fake;
    RecordingHost host;
    // Optional because its setup depends on the case, which SetUp reads before it builds the
    // strip.
    std::optional<FakeStrip> strip;
};

}  // namespace

TEST_P(ReadBackPass, EndsInTheExpectedState)
{
    const RefreshCase& c = GetParam();
    RefreshStrip(*strip, c.masterMode, 0, host);

    // Compares the whole sequence, so an extra read, a missing write or a changed order fails the
    // case even when the end state is right.
    EXPECT_EQ(fake->calls, c.traffic);
    EXPECT_EQ(host.log, c.log);
    EXPECT_EQ(Shown(), c.stripAfter);
    EXPECT_EQ(Held(), c.cardAfter);
}

// A second pass has three possible outcomes: nothing at all once the card is gone, the same
// traffic again after a refused write, or reads without a write when both sides agree.
TEST_P(ReadBackPass, RepeatsOnlyWhatStillDiffers)
{
    const RefreshCase& c = GetParam();
    RefreshStrip(*strip, c.masterMode, 0, host);
    const std::size_t questions = host.questions.size();
    // From here on the record holds the second pass alone.
    fake->calls.clear();

    RefreshStrip(*strip, c.masterMode, 0, host);
    if (c.failure && c.failure->code == -ENODEV) {
        // A card that has gone is not asked again, nor about again.
        EXPECT_TRUE(fake->calls.empty());
        EXPECT_EQ(host.questions.size(), questions);
    } else {
        // A refused write leaves the difference in place: the strip still shows 30 and the card
        // still holds 40, so the second pass reads and writes exactly as the first did.
        if (c.failure && c.failure->call == Call::PutValue)
            EXPECT_EQ(fake->calls, c.traffic);  // the refused write is tried again
        else
            EXPECT_TRUE(fake->CallsOf(Call::PutValue).empty());  // both sides agree now
        // The questions of both passes add up: a case that asked two has four by now, and one
        // without trouble stays at 0.
        EXPECT_EQ(host.questions.size(), 2 * questions);  // a failure is asked about on every pass
    }
    // The strip must not drift either: the second pass may not move a slider, the switch or the
    // link away from where the first one left them.
    EXPECT_EQ(Shown(), c.stripAfter);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(Cases, ReadBackPass, testing::ValuesIn(RefreshCases),
                         [](const testing::TestParamInfo<RefreshCase>& info) { return info.param.name; });
