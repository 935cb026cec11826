/*
 * Runs BuildControlsList against a fake driver and checks the list it fills, the count it returns,
 * the questions it asks and, in some tests, the exact driver calls. Most tests share a fixture
 * with the fake driver, a recording host and the list; they add controls and failures, then call
 * Build, which keeps the returned count in `unread`. The fake numbers controls from 1 in the order
 * they are added, so the control at position 6 has numid 7. One test passes the list on to
 * BuildVolumeControlsList, and the last does without the fixture because it needs its own backend.
 */
#include "engine/ChannelPairing.h"
#include "engine/ControlDiscovery.h"

#include "FakeDriver.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <ostream>
#include <cerrno>
#include <cstring>

using uniaud::Call;
using uniaud::FakeControl;
using uniaud::CallRecord;

namespace {

FakeControl Volume(std::string name, int32_t count, std::vector<int32_t> values)
{
    return {.name = std::move(name), .count = count, .values = std::move(values)};
}

std::vector<int32_t> IdsOf(const MixerControlList& controls)
{
    std::vector<int32_t> ids;
    for (const MixerControl& c : controls)
        ids.push_back(c.id);
    return ids;
}

std::vector<int32_t> NumidsOf(const std::vector<uniaud::CallRecord>& calls)
{
    std::vector<int32_t> numids;
    for (const uniaud::CallRecord& r : calls)
        numids.push_back(r.numid);
    return numids;
}

std::vector<int32_t> Range(int32_t from, int32_t to)
{
    std::vector<int32_t> numbers;
    for (int32_t n = from; n <= to; ++n)
        numbers.push_back(n);
    return numbers;
}

class ControlDiscovery : public testing::Test {
protected:
    // Adds `count` mono volume controls named "Control <numid> Playback Volume".
    void AddControls(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The numid is worked out before Add assigns it, as one more than the controls
            // present: with two there, the next is named "Control 3 Playback Volume" and holds the
            // value 3. This fits only while the fake numbers controls in the order of adding.
            const auto numid = static_cast<int32_t>(fake->controls.size() + 1);
            fake->Add(Volume("Control " + std::to_string(numid) + " Playback Volume", 1, {numid}));
        }
    }

    // Returns a copy, so a list kept from one run stays as it was when the next run refills
    // `controls`. The member is not cleared here; emptying old entries is left to
    // BuildControlsList.
    MixerControlList Build(int32_t controlCount)
    {
        unread = BuildControlsList(0, controlCount, controls, host);
        return controls;
    }

    int32_t AllControls() const { return static_cast<int32_t>(fake->controls.size()); }

    FakeDriver fake;
    RecordingHost host;
    MixerControlList controls;
    int32_t unread = -1;  // what the last Build returned
};

}  // namespace

TEST_F(ControlDiscovery, CopiesEveryFieldOfAMixerControl)
{
    fake->Add({.name = "Master Playback Volume", .device = 1, .subdevice = 2, .index = 3,
               .count = 2, .min = -5, .max = 87, .step = 2, .values = {40, 41}});
    fake->Add({.name = "Master Playback Switch", .type = uniaud::ElemTypeBoolean, .count = 1, .max = 1,
               .values = {1}});

    const MixerControlList expected = {
        {.id = 1, .name = "Master Playback Volume", .iface = 2, .device = 1, .subdevice = 2, .index = 3,
         .type = 2, .count = 2, .min = -5, .max = 87, .step = 2, .values = {40, 41}},
        {.id = 2, .name = "Master Playback Switch", .iface = 2, .type = 1, .count = 1, .min = 0, .max = 1,
         .step = 1, .values = {1, 0}},
    };
    EXPECT_EQ(Build(AllControls()), expected);
    EXPECT_EQ(unread, 0);
    EXPECT_TRUE(host.log.empty());
}

// A value below 0 is a value; the access bits say what may be written, and
// the channels carry it to the strips.
TEST_F(ControlDiscovery, KeepsValuesBelowZeroAndWhatMayNotBeWritten)
{
    fake->Add({.name = "PCM Playback Volume", .min = -10239, .max = 400, .values = {-1994}});
    fake->Add({.name = "Master HW Playback Volume", .max = 127, .values = {108}, .access = uniaud::ElemAccessRead});
    fake->Add({.name = "Master HW Playback Switch", .type = uniaud::ElemTypeBoolean, .max = 1, .values = {1},
               .access = uniaud::ElemAccessRead});
    fake->Add({.name = "PCM Playback Switch", .type = uniaud::ElemTypeBoolean, .max = 1, .values = {1}});

    const MixerControlList& found = Build(AllControls());
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].values[0], -1994);
    EXPECT_EQ(found[0].min, -10239);
    EXPECT_FALSE(found[0].readOnly);
    EXPECT_TRUE(found[1].readOnly);
    EXPECT_TRUE(found[2].readOnly);
    EXPECT_FALSE(found[3].readOnly);
    // Error codes are negative too, so -1994 must not be taken for a failed call and asked about.
    EXPECT_TRUE(host.questions.empty());

    VolumeControlList channels;
    // Four controls give two channels, in the order of their volumes. The PCM switch comes last,
    // after both Master HW controls, so the read-only checks below hold only if a volume finds its
    // switch by more than position.
    BuildVolumeControlsList(found, channels);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].VolumeValue[0], -1994);
    EXPECT_FALSE(channels[0].VolumeReadOnly);
    EXPECT_FALSE(channels[0].SwitchReadOnly);
    EXPECT_TRUE(channels[1].VolumeReadOnly);
    EXPECT_TRUE(channels[1].SwitchReadOnly);
}

TEST_F(ControlDiscovery, LeavesOutControlsOfOtherInterfacesSilently)
{
    AddControls(30);
    fake->controls[6].iface = 3;  // numid 7 belongs to the PCM interface

    std::vector<int32_t> expected = Range(1, 30);
    expected.erase(expected.begin() + 6);
    EXPECT_EQ(IdsOf(Build(AllControls())), expected);
    EXPECT_EQ(unread, 0);  // left out, but read
    EXPECT_TRUE(host.log.empty());
}

TEST_F(ControlDiscovery, KeepsAnEnumeratedControlWithoutRangeOrValues)
{
    fake->Add({.name = "Channel Mode", .type = uniaud::ElemTypeEnumerated, .count = 1, .values = {2}});

    const MixerControlList list = Build(AllControls());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].type, uniaud::ElemTypeEnumerated);
    EXPECT_EQ(list[0].count, 1);
    EXPECT_EQ(list[0].min, 0);
    EXPECT_EQ(list[0].max, 0);
    EXPECT_EQ(list[0].step, 0);
    // The fake holds item 2, yet 0 is expected: in this list an enumerated control's values say
    // nothing about its current choice.
    EXPECT_EQ(list[0].values, (std::array<int32_t, 2>{0, 0}));
}

TEST_F(ControlDiscovery, FailingInfoCallIsReportedAndOnlyThatControlLeftOut)
{
    AddControls(8);
    fake->Fail(Call::GetControlInfo, -EINVAL, 5);

    std::vector<int32_t> expected = Range(1, 8);
    expected.erase(expected.begin() + 4);
    EXPECT_EQ(IdsOf(Build(AllControls())), expected);
    // Codes are shown as 32-bit two's complement: EINVAL is 22, hex 16, and 100000000 minus 16 in
    // hex is FFFFFFEA.
    EXPECT_EQ(host.questions, std::vector<std::string>{"uniaud_mixer_get_ctl_info: error $FFFFFFEA"});
    EXPECT_EQ(unread, 1);
    // The value is read even though the information call failed.
    EXPECT_EQ(NumidsOf(fake->CallsOf(Call::GetControlValue)), Range(1, 8));
}

TEST_F(ControlDiscovery, FailingValueCallIsReportedAndOnlyThatControlLeftOut)
{
    AddControls(3);
    fake->Fail(Call::GetControlValue, -EIO, 2);

    EXPECT_EQ(IdsOf(Build(AllControls())), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(host.questions, std::vector<std::string>{"uniaud_mixer_get_ctl_val: error $FFFFFFFB"});
    EXPECT_EQ(unread, 1);
}

struct GoneCase {
    Call call;
    const char* question;
    std::vector<CallRecord> traffic;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoneCase; without it a failure would print the raw bytes of the parameter.
void PrintTo(const GoneCase& c, std::ostream* os)
{
    *os << c.question;
}

// The parameter comes through WithParamInterface because the base is already a testing::Test;
// TestWithParam would bring in a second one.
class CardGoneDuringDiscovery : public ControlDiscovery, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(CardGoneDuringDiscovery, AsksOnceAndLeavesTheListEmpty)
{
    AddControls(4);
    fake->Fail(GetParam().call, -ENODEV, 3);

    // Controls 1 and 2 were read in full before the card went, but half a card's list is not kept.
    // The errors in the tests above cost only the one control.
    EXPECT_TRUE(Build(AllControls()).empty());
    EXPECT_EQ(host.questions, std::vector<std::string>{GetParam().question});
    EXPECT_EQ(fake->calls, GetParam().traffic);
}

CallRecord InfoCall(int32_t numid)
{
    return {Call::GetControlInfo, 0, numid};
}

CallRecord ValueCall(int32_t numid)
{
    return {Call::GetControlValue, 0, numid};
}

// After -ENODEV from the information call the value of control 3 is no longer asked for, whereas
// after -EINVAL it is. In both cases the traffic ends at the failing call, so control 4 is never
// reached. ENODEV is 19, hex 13, which gives FFFFFFED.
INSTANTIATE_TEST_SUITE_P(
    Calls, CardGoneDuringDiscovery,
    ::testing::Values(GoneCase{Call::GetControlInfo, "uniaud_mixer_get_ctl_info: error $FFFFFFED",
                               {{Call::GetControlList}, InfoCall(1), ValueCall(1), InfoCall(2), ValueCall(2),
                                InfoCall(3)}},
                      GoneCase{Call::GetControlValue, "uniaud_mixer_get_ctl_val: error $FFFFFFED",
                               {{Call::GetControlList}, InfoCall(1), ValueCall(1), InfoCall(2), ValueCall(2),
                                InfoCall(3), ValueCall(3)}}),
    [](const auto& info) { return info.param.call == Call::GetControlInfo ? "Information" : "Value"; });

TEST_F(ControlDiscovery, BothCallsFailingAskTwiceForOneControl)
{
    AddControls(2);
    fake->Fail(Call::GetControlInfo, -1, 1);
    fake->Fail(Call::GetControlValue, -2, 1);

    EXPECT_EQ(IdsOf(Build(AllControls())), std::vector<int32_t>{2});
    EXPECT_EQ(host.questions, (std::vector<std::string>{"uniaud_mixer_get_ctl_info: error $FFFFFFFF",
                                                        "uniaud_mixer_get_ctl_val: error $FFFFFFFE"}));
    // Counts controls, not failed calls: two questions, one control unread.
    EXPECT_EQ(unread, 1);
}

TEST_F(ControlDiscovery, NullControlListReadsNothingAndReportsNothing)
{
    AddControls(4);
    // This run fills `controls`, so the empty result below shows that a null list clears it. Its
    // calls are then wiped from the record, or the checks for no reads would find them.
    Build(AllControls());
    fake->nullControlList = true;
    fake->calls.clear();

    EXPECT_TRUE(Build(AllControls()).empty());
    EXPECT_EQ(unread, 4);  // a card without a list answered for none
    EXPECT_TRUE(fake->CallsOf(Call::GetControlInfo).empty());
    EXPECT_TRUE(fake->CallsOf(Call::GetControlValue).empty());
    EXPECT_TRUE(host.log.empty());
}

TEST_F(ControlDiscovery, NoControlCountMeansNoControlRead)
{
    AddControls(4);
    for (int32_t count : {0, -19}) {
        // The leftover entry shows that the list is emptied even when there is nothing to read. A
        // negative count acts like 0, and `unread` is then 0 as well, not negative.
        controls = {MixerControl{.id = 9, .name = "left from an earlier run"}};
        EXPECT_TRUE(Build(count).empty()) << count;
        EXPECT_EQ(unread, 0) << count;
    }
    EXPECT_TRUE(fake->CallsOf(Call::GetControlInfo).empty());
    EXPECT_TRUE(host.log.empty());
}

TEST_F(ControlDiscovery, MonoControlHasSecondValueZero)
{
    fake->Add(Volume("PCM Playback Volume", 1, {17}));

    const MixerControlList list = Build(AllControls());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].count, 1);
    EXPECT_EQ(list[0].values, (std::array<int32_t, 2>{17, 0}));
}

TEST_F(ControlDiscovery, ControlWithThreeValuesKeepsTheFirstTwoAndItsCount)
{
    fake->Add(Volume("Surround Playback Volume", 3, {11, 12, 13}));

    const MixerControlList list = Build(AllControls());
    ASSERT_EQ(list.size(), 1u);
    // The count stays 3 although two values are kept, so code that walks `values` has to stop at
    // the array's size, not at `count`.
    EXPECT_EQ(list[0].count, 3);
    EXPECT_EQ(list[0].values, (std::array<int32_t, 2>{11, 12}));
}

TEST_F(ControlDiscovery, SecondRunSeesTheCardAsItIsThen)
{
    fake->Add(Volume("Master Playback Volume", 2, {20, 21}));
    fake->Add(Volume("PCM Playback Volume", 1, {5}));

    const MixerControlList first = Build(AllControls());
    EXPECT_EQ(Build(AllControls()), first);

    fake->controls[0].values = {30, 31};  // changed by another program
    const MixerControlList third = Build(AllControls());
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0].values, (std::array<int32_t, 2>{30, 31}));
    EXPECT_EQ(third[1], first[1]);
}

namespace {

// A driver that fills all 44 bytes of the name, leaving no terminating zero.
class FullNameBackend : public uniaud::FakeBackend {
public:
    int32_t GetControlInfo(int32_t card, int32_t numid, uniaud::snd_ctl_elem_info& info) override
    {
        // The base call goes first, as it fills in the name itself; the other order would put the
        // terminated name back.
        const int32_t rc = FakeBackend::GetControlInfo(card, numid, info);
        std::memset(info.id.name, 'N', sizeof info.id.name);
        return rc;
    }
};

}  // namespace

TEST(ControlDiscoveryNames, ANameFillingTheWholeFieldStopsAtTheFieldEnd)
{
    auto backend = std::make_unique<FullNameBackend>();
    // An index whose low byte is 'A' would show up behind the name if the
    // name were read up to the next zero byte.
    backend->Add({.name = "ignored", .index = 'A', .values = {0}});
    // The control is added before the move, since `backend` is null afterwards.
    FakeDriver fake(std::move(backend));
    RecordingHost host;
    MixerControlList controls;

    BuildControlsList(0, 1, controls, host);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].name, std::string(44, 'N'));
}
