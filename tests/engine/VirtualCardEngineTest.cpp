// The engine on the virtual card through ALSA: what discovery and pairing
// find, and that its writes and other programs' writes meet on the card.

#include "FakeStrip.h"
#include "RecordingHost.h"
#include "VirtualCardFixture.h"
#include "engine/ChannelPairing.h"
#include "engine/ControlDiscovery.h"
#include "engine/ReadBack.h"
#include "engine/WriteThrough.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What a test checks of the pairing found on the card.
struct Channel {
    std::string volumeName;
    int32_t volumeIndex;
    std::string switchName;  // empty without switch
    bool isMaster = false;
    bool operator==(const Channel&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints the fields when a comparison
// fails, where it would otherwise show raw bytes.
void PrintTo(const Channel& c, std::ostream* os)
{
    *os << "{" << c.volumeName << " #" << c.volumeIndex << ", switch '" << c.switchName << "', master "
        << c.isMaster << "}";
}

// The text of amixer's output line that begins with `key`, up to the line end.
std::string AfterKey(const std::string& output, const std::string& key)
{
    const std::size_t at = output.find(key);
    // A missing key gives a text that no expected value equals and that carries the whole output
    // into the failure message.
    if (at == std::string::npos)
        return "(no " + key + ") " + output;
    const std::size_t from = at + key.size();
    // Without a line end find returns npos; the length is then larger than what is left, and
    // substr stops at the end of the output.
    return output.substr(from, output.find('\n', from) - from);
}

class EngineOnVirtualCard : public VirtualCardTest {
protected:
    void SetUp() override
    {
        VirtualCardTest::SetUp();
        UseDevice();
    }

    // Reads the card anew on every call, so two calls around a change give two lists to compare.
    // Questions raised on the way end up in host.
    MixerControlList Discover()
    {
        MixerControlList controls;
        BuildControlsList(0, uniaud_mixer_get_ctls_number(0), controls, host);
        return controls;
    }

    // Pairing works on a discovery made just for it, so the values in the channels are as fresh as
    // the call.
    VolumeControlList Channels()
    {
        VolumeControlList channels;
        BuildVolumeControlsList(Discover(), channels);
        return channels;
    }

    // What amixer reports of a control: its current values, such as "58,58",
    // and its description, such as "type=INTEGER,access=rw------,values=2,...".
    std::string AmixerValues(int32_t numid) { return AfterKey(AmixerCget(numid), ": values="); }
    std::string AmixerInfo(int32_t numid) { return AfterKey(AmixerCget(numid), "; "); }

    // A failed run marks the test as failed but does not end it; the output is still returned for
    // the caller to search.
    std::string AmixerCget(int32_t numid)
    {
        const ToolRun run = Amixer("cget numid=" + std::to_string(numid));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.output;
    }

    void ExpectAmixerOk(const std::string& arguments)
    {
        const ToolRun run = Amixer(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments << "\n" << run.output;
    }

    // GoogleTest builds a new fixture for each test, so log and questions start empty and an empty
    // log at the end covers the whole test.
    RecordingHost host;
};

}  // namespace

TEST_F(EngineOnVirtualCard, DiscoveryKeepsTheMixerControlsOnly)
{
    const MixerControlList controls = Discover();
    // The text after << is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(host.questions.empty()) << host.questions.front();
    // Fatal, because the order check and the loop below would pass on an empty list without having
    // checked anything.
    ASSERT_FALSE(controls.empty());
    EXPECT_TRUE(std::is_sorted(controls.begin(), controls.end(),
                               [](const MixerControl& a, const MixerControl& b) { return a.id < b.id; }));
    for (const MixerControl& c : controls)
        EXPECT_EQ(c.iface, uniaud::ElemIfaceMixer) << c.name;
    // Gives an iterator into controls, or its end when no control has the name; the end result is
    // what shows that a control was left out.
    const auto named = [&](const std::string& name) {
        return std::find_if(controls.begin(), controls.end(), [&](const MixerControl& c) { return c.name == name; });
    };
    EXPECT_EQ(named("Playback Channel Map"), controls.end());  // a PCM control
    EXPECT_EQ(named("Headphone Jack"), controls.end());        // a card control
    const auto source = named("Capture Source");
    // Must stop the test here, since the next lines dereference the iterator.
    ASSERT_NE(source, controls.end());
    EXPECT_EQ(source->type, uniaud::ElemTypeEnumerated);
    EXPECT_EQ(source->max, 0);
}

TEST_F(EngineOnVirtualCard, PairingGivesTheChannelsTheCardHas)
{
    const VolumeControlList channels = Channels();
    // Reduces each channel to the compared fields, so ids and values, which this test does not
    // fix, stay out of the comparison.
    std::vector<Channel> found;
    for (const VolumeControl& v : channels)
        found.push_back({v.VolumeName, v.volumeIndex, v.SwitchName, v.IsMaster});

    // Every playback volume; no capture volume, no boost, no switch without volume.
    const std::vector<Channel> expected = {
        {"Master Playback Volume", 0, "Master Playback Switch", true},
        {"Headphone Playback Volume", 0, "Headphone Playback Switch"},
        {"Headphone Playback Volume", 1, "Headphone Playback Switch"},
        {"PCM Playback Volume", 0, ""},
        {"Front Playback Volume", 0, "Front Playback Switch"},
        {"Line Playback Volume", 0, "Line Playback Switch"},
        {"CD Playback Volume", 0, "CD Playback Switch"},
        {"Mic Playback Volume", 0, "Mic Playback Switch"},
        {"Beep Playback Volume", 0, "Beep Playback Switch"},
    };
    // Vectors compare element by element, so this fixes the order of the channels too, and that
    // Master alone is the master.
    EXPECT_EQ(found, expected);

    // Count and range as amixer describes the volume control.
    for (const VolumeControl& v : channels) {
        // For two values from 0 to 87 this is "values=2,min=0,max=87,step=". The closing ",step="
        // keeps a maximum of 8 from matching 87.
        const std::string shape = "values=" + std::to_string(v.Channels) + ",min=" + std::to_string(v.VolumeMin) +
                                  ",max=" + std::to_string(v.VolumeMax) + ",step=";
        EXPECT_NE(AmixerInfo(v.VolumeId).find(shape), std::string::npos) << v.VolumeName << ": " << shape;
    }
}

TEST_F(EngineOnVirtualCard, ChannelValuesAreThoseAmixerReports)
{
    for (const VolumeControl& v : Channels()) {
        // Built in amixer's form: "58" for one value, "58,58" for two.
        std::string values = std::to_string(v.VolumeValue[0]);
        if (v.Channels == 2)
            values += "," + std::to_string(v.VolumeValue[1]);
        EXPECT_EQ(AmixerValues(v.VolumeId), values) << v.VolumeName;
        if (v.HasSwitch) {
            // Two characters are enough to tell the first value: "on,on" gives "on" and "off,off"
            // gives "of".
            EXPECT_EQ(AmixerValues(v.SwitchId).substr(0, 2), v.SwitchState[0] ? "on" : "of") << v.SwitchName;
        }
    }
}

TEST_F(EngineOnVirtualCard, WrittenValuesAreSeenByAmixer)
{
    const int32_t headphone = NumidOf("Headphone Playback Volume");
    const int32_t headphoneSwitch = NumidOf("Headphone Playback Switch");
    const std::string before = AmixerValues(headphone);

    WriteVolumeControl(host, 0, headphone, 20, 1);
    // Channel 0 together with a count of 2 addresses both values; the volume write above changes
    // the value of channel 1 only.
    WriteSwitchControl(host, 0, headphoneSwitch, false, 0, 2);

    EXPECT_TRUE(host.log.empty()) << host.log.front();
    // The left value must survive a write to the right one: "58,58" before becomes "58,20".
    EXPECT_EQ(AmixerValues(headphone), before.substr(0, before.find(',')) + ",20");
    EXPECT_EQ(AmixerValues(headphoneSwitch), "off,off");  // the whole switch, not its left half
}

TEST_F(EngineOnVirtualCard, RefusedWriteIsReportedWithTheCardsCode)
{
    // Takes the place of the device chosen in SetUp; on this one writes are refused with -22,
    // which the log shows as $FFFFFFEA.
    UseDevice("korbello:FAIL_WRITES=1,FAIL_CODE=-22");
    const int32_t pcm = NumidOf("PCM Playback Volume");

    WriteVolumeControl(host, 0, pcm, 20, 0);
    // One refused write leaves two lines: its arguments first, then the error, to which
    // RecordingHost's ShowError adds "Error: ".
    EXPECT_EQ(host.log, (std::vector<std::string>{"WVC2: VolId:" + std::to_string(pcm) + "  Ch:0  VolVal = 20",
                                                  "Error: WVC3: uniaud_mixer_put_value: error $FFFFFFEA"}));
}

TEST_F(EngineOnVirtualCard, NextDiscoverySeesAChangeMadeByAmixer)
{
    // Holds its own values, so amixer's changes below do not reach it and it can serve as the
    // state before.
    const MixerControlList first = Discover();
    ExpectAmixerOk("cset name='PCM Playback Volume' 100,50");
    ExpectAmixerOk("cset name='Beep Playback Switch' off");

    const MixerControlList second = Discover();
    ASSERT_EQ(second.size(), first.size());
    // Returns a copy of the control found, which lets values from both lists stand side by side in
    // one expectation.
    const auto named = [](const MixerControlList& list, const std::string& name) {
        return *std::find_if(list.begin(), list.end(), [&](const MixerControl& c) { return c.name == name; });
    };
    EXPECT_EQ(named(second, "PCM Playback Volume").values, (std::array<int32_t, 2>{100, 50}));
    EXPECT_EQ(named(second, "Beep Playback Switch").values[0], 0);
    // Shows that the volume did change; had the card started at 100,50, the check above would pass
    // without amixer's write.
    EXPECT_NE(named(first, "PCM Playback Volume").values, named(second, "PCM Playback Volume").values);
}

TEST_F(EngineOnVirtualCard, ReadBackFollowsOrUndoesAChangeMadeByAmixer)
{
    const VolumeControlList channels = Channels();
    const auto front = std::find_if(channels.begin(), channels.end(),
                                    [](const VolumeControl& v) { return v.VolumeName == "Front Playback Volume"; });
    ASSERT_NE(front, channels.end());
    FakeStrip strip(host, {.volId = front->VolumeId, .swId = front->SwitchId, .hasSwitch = true, .stereo = true,
                           .min = front->VolumeMin, .max = front->VolumeMax});
    // The strip is loaded by hand with the values just read, so strip and card agree before amixer
    // steps in.
    strip.SetLeftPos(front->VolumeValue[0]);
    strip.SetRightPos(front->VolumeValue[1]);
    strip.SetActive(front->SwitchState[0]);
    ASSERT_TRUE(strip.Locked());  // both channels start equal and on

    // Two different values, so that the result tells which channel was taken: 10 on both sides can
    // only come from channel 0.
    ExpectAmixerOk("cset numid=" + std::to_string(front->VolumeId) + " 10,12");
    RefreshStrip(strip, false, 0, host);  // the card wins; the linked strip takes channel 0 for both
    EXPECT_EQ(strip.LeftPos(), 10);
    EXPECT_EQ(strip.RightPos(), 10);
    EXPECT_EQ(AmixerValues(front->VolumeId), "10,10");

    // The strip still stands at 10 from the first refresh, so master mode has to write 10 over
    // both 30 and 31.
    ExpectAmixerOk("cset numid=" + std::to_string(front->VolumeId) + " 30,31");
    RefreshStrip(strip, true, 0, host);  // master mode: the strip wins
    EXPECT_EQ(strip.LeftPos(), 10);
    EXPECT_EQ(AmixerValues(front->VolumeId), "10,10");
    // Covers both refreshes: their writes to the card were accepted and nothing was reported.
    EXPECT_TRUE(host.log.empty()) << host.log.front();
}
