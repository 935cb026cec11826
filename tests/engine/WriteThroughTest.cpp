/*
 * Checks how volume and switch writes travel through the engine to a fake driver: which put calls
 * are made, in what order, and what is logged and asked when one is refused. The fixture fills the
 * fake with controls of two values each, and RecordingHost collects the messages. A refusal comes
 * either from Fail, which has to be set before the write, or from addressing a control or value
 * that does not exist.
 */
#include "engine/WriteThrough.h"

#include "FakeDriver.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <cerrno>

using uniaud::Call;
using uniaud::CallRecord;

namespace {

class WriteThrough : public testing::Test {
protected:
    void SetUp() override
    {
        // The fake numbers controls in the order they are added, so these are 1 to 7 and the next
        // one a test adds is 8.
        for (int32_t numid = 1; numid <= 7; ++numid)
            fake->Add({.name = "Control", .count = 2, .values = {}});
    }

    // Builds the record the fake should hold after one put. Value comes before channel, as in the
    // volume write's own arguments.
    static CallRecord Put(int32_t card, int32_t numid, int32_t value, int32_t channel)
    {
        return {Call::PutValue, card, numid, value, channel};
    }

    FakeDriver fake;
    RecordingHost host;
};

}  // namespace

TEST_F(WriteThrough, VolumeGoesToTheDriverInOneCallAndLogsNothing)
{
    WriteVolumeControl(host, 2, 5, 20, 1);
    // Compares the full list of calls, so an extra read or a second put would fail as well.
    EXPECT_EQ(fake->calls, std::vector<CallRecord>{Put(2, 5, 20, 1)});
    EXPECT_EQ(fake->ValueOf(5, 1), 20);
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(host.questions.empty());
}

TEST_F(WriteThrough, SwitchGoesToTheDriverAsOneOrZero)
{
    WriteSwitchControl(host, 0, 7, true, 0, 1);
    WriteSwitchControl(host, 0, 6, false, 0, 1);
    EXPECT_EQ(fake->calls, (std::vector<CallRecord>{Put(0, 7, 1, 0), Put(0, 6, 0, 0)}));
    EXPECT_TRUE(host.log.empty());
}

TEST_F(WriteThrough, RefusedVolumeIsLoggedAndAsked)
{
    // Refuses puts to numid 5. EINVAL is 22 on Linux, and -22 is written as $FFFFFFEA.
    fake->Fail(Call::PutValue, -EINVAL, 5);
    WriteVolumeControl(host, 0, 5, 20, 0);

    EXPECT_EQ(fake->calls, std::vector<CallRecord>{Put(0, 5, 20, 0)});
    EXPECT_EQ(host.log, (std::vector<std::string>{"WVC2: VolId:5  Ch:0  VolVal = 20",
                                                  "Error: WVC3: uniaud_mixer_put_value: error $FFFFFFEA"}));
    EXPECT_EQ(host.questions, std::vector<std::string>{"WVC3: uniaud_mixer_put_value: error $FFFFFFEA"});
}

TEST_F(WriteThrough, RefusedSwitchIsLoggedAndAsked)
{
    fake->Fail(Call::PutValue, -EINVAL, 7);
    WriteSwitchControl(host, 0, 7, true, 0, 1);

    EXPECT_EQ(fake->calls, std::vector<CallRecord>{Put(0, 7, 1, 0)});
    EXPECT_EQ(host.log, (std::vector<std::string>{"WSC2: SwId:7  Ch:0  SwVal = 1",
                                                  "Error: WSC3: uniaud_mixer_put_value: error $FFFFFFEA"}));
    EXPECT_EQ(host.questions, std::vector<std::string>{"WSC3: uniaud_mixer_put_value: error $FFFFFFEA"});
}

TEST_F(WriteThrough, ArgumentsArePassedOnUncheckedAndNegativesWrittenWithASign)
{
    // Numid 0 and channel 3 do not exist; the driver's answer decides.
    WriteVolumeControl(host, 0, 0, -4, 3);
    EXPECT_EQ(fake->calls, std::vector<CallRecord>{Put(0, 0, -4, 3)});
    // $FFFFFFFE is -2, the fake's answer to an unknown numid; a missing channel on an existing
    // control gives -22 instead.
    EXPECT_EQ(host.log, (std::vector<std::string>{"WVC2: VolId:0  Ch:3  VolVal = -4",
                                                  "Error: WVC3: uniaud_mixer_put_value: error $FFFFFFFE"}));
}

// A switch with several values mutes all of them: the channel-0 write as
// ever, then the others with the same state.
TEST_F(WriteThrough, ASwitchOfSeveralValuesGetsTheStateOnEveryValue)
{
    struct Case {
        const char* what;
        int32_t channel;
        int32_t switchValues;
        std::vector<CallRecord> puts;
    };
    // Only a write to channel 0 spreads to the other values, and only with a count above 1; counts
    // of 1 and 0 both give a single put.
    const Case cases[] = {
        {"stereo", 0, 2, {Put(0, 8, 0, 0), Put(0, 8, 0, 1)}},
        {"three values", 0, 3, {Put(0, 8, 0, 0), Put(0, 8, 0, 1), Put(0, 8, 0, 2)}},
        {"mono", 0, 1, {Put(0, 8, 0, 0)}},
        {"no count known", 0, 0, {Put(0, 8, 0, 0)}},
        {"a write to channel 1 alone", 1, 3, {Put(0, 8, 0, 1)}},
    };
    fake->Add({.name = "Surround Playback Switch", .count = 3, .values = {}});  // numid 8
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fake, so the puts of the case before must go first.
        fake->calls.clear();
        WriteSwitchControl(host, 0, 8, false, c.channel, c.switchValues);
        EXPECT_EQ(fake->calls, c.puts);
        EXPECT_TRUE(host.log.empty());
    }
}

TEST_F(WriteThrough, ARefusedWriteOfAnotherValueIsReportedWithItsChannel)
{
    WriteSwitchControl(host, 0, 7, true, 0, 3);  // numid 7 has two values
    // The first two puts succeed and stay unreported; the third reaches the driver, is refused,
    // and is logged as Ch:2.
    EXPECT_EQ(fake->calls, (std::vector<CallRecord>{Put(0, 7, 1, 0), Put(0, 7, 1, 1), Put(0, 7, 1, 2)}));
    EXPECT_EQ(host.log, (std::vector<std::string>{"WSC2: SwId:7  Ch:2  SwVal = 1",
                                                  "Error: WSC3: uniaud_mixer_put_value: error $FFFFFFEA"}));
}

TEST_F(WriteThrough, ARefusedChannelZeroWriteIsReportedOnceAndGoesNoFurther)
{
    fake->Fail(Call::PutValue, -EINVAL, 7);
    WriteSwitchControl(host, 0, 7, false, 0, 2);
    // The count is 2, yet no put for channel 1 follows the refusal, so the user is asked once and
    // not once per value.
    EXPECT_EQ(fake->calls, std::vector<CallRecord>{Put(0, 7, 0, 0)});
    EXPECT_EQ(host.questions, std::vector<std::string>{"WSC3: uniaud_mixer_put_value: error $FFFFFFEA"});
}

TEST_F(WriteThrough, SwitchValuesComeFromTheChannelThatHasTheSwitch)
{
    VolumeControl headphone;
    headphone.SwitchId = 4;
    headphone.HasSwitch = true;
    headphone.switchValues = 2;
    VolumeControl pcm;  // no switch
    const VolumeControlList channels = {pcm, headphone};
    EXPECT_EQ(SwitchValuesOf(channels, 4), 2);
    // No channel has a switch with id 5 or 0; the answer 1 keeps a switch write to a single value.
    EXPECT_EQ(SwitchValuesOf(channels, 5), 1);
    EXPECT_EQ(SwitchValuesOf(channels, 0), 1);
}
