/*
 * Checks how a card's controls are turned into mixer channels. Tables of controls go through
 * BuildVolumeControlsList, and the result is compared as a short Summary: a volume whose name fits
 * the chosen view opens a channel, and a switch joins the channel that shares its name stem and
 * index. Other tests call AddVolumeControl, AttachSwitch and the name helpers directly, where
 * positions and edge cases are easier to pin down. The controls are built in memory, so the
 * results rest on their fields alone and no driver is needed.
 */
#include "engine/ChannelPairing.h"

#include <gtest/gtest.h>

namespace {

// The defaults make a stereo control at index 0. The index comes last, so a case that sets it has
// to spell out the count and the values too.
MixerControl Volume(int32_t id, std::string name, int32_t count = 2, std::array<int32_t, 2> values = {20, 22},
                    int32_t index = 0)
{
    return {.id = id, .name = std::move(name), .iface = 2, .index = index, .type = 2, .count = count,
            .min = 0, .max = 31, .step = 1, .values = values};
}

MixerControl Switch(int32_t id, std::string name, int32_t count = 2, std::array<int32_t, 2> values = {1, 1},
                    int32_t index = 0)
{
    return {.id = id, .name = std::move(name), .iface = 2, .index = index, .type = 1, .count = count,
            .min = 0, .max = 1, .step = 1, .values = values};
}

// What a case checks of each channel.
struct Channel {
    int32_t volumeId;
    // 0 means no switch. With these defaults {1} in a table reads as volume 1 without a switch,
    // not a master, both states off.
    int32_t switchId = 0;
    bool isMaster = false;
    std::array<bool, 2> switchState{};

    bool operator==(const Channel&) const = default;
};

void PrintTo(const Channel& c, std::ostream* os)
{
    *os << "{vol " << c.volumeId << ", sw " << c.switchId << ", master " << c.isMaster << ", states "
        << c.switchState[0] << c.switchState[1] << "}";
}

std::vector<Channel> Summary(const VolumeControlList& channels)
{
    std::vector<Channel> summary;
    for (const VolumeControl& v : channels) {
        // The flag and the id say the same thing twice and must agree; checking it here covers
        // each case that uses Summary. It is an EXPECT because gtest's ASSERT macros cannot be
        // used in a function that returns a value.
        EXPECT_EQ(v.HasSwitch, v.SwitchId != 0) << v.VolumeName;
        summary.push_back({v.VolumeId, v.SwitchId, v.IsMaster, v.SwitchState});
    }
    return summary;
}

struct PairingCase {
    std::string name;
    MixerControlList controls;
    std::vector<Channel> channels;
};

void PrintTo(const PairingCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string LongStem(239, 'x');  // + " Playback Volume" makes 255 characters

// Channels follow the volumes, not the switches: in OrderFollowsTheVolumeNumids the switches 1 and
// 2 come first, yet the result is volume 3 with switch 2, then volume 4 with switch 1. A side that
// either control lacks stays off: a mono switch that is on gives {true, false} on a stereo volume,
// and so does a stereo switch {1, 1} on a mono volume. With two headphone volumes at index 0 and
// 1, the switch at index 1 goes to the second and leaves the first without one.
const PairingCase PairingCases[] = {
    {"StereoMasterWithSwitchOnAndOff",
     {Volume(1, "Master Playback Volume"), Switch(2, "Master Playback Switch", 2, {1, 0})},
     {{1, 2, true, {true, false}}}},
    {"PcmWithoutSwitch", {Volume(1, "PCM Playback Volume")}, {{1}}},
    {"CaptureAndBoostFormNoChannel",
     {Volume(1, "Capture Volume"), Switch(2, "Capture Switch"), Volume(3, "Mic Boost", 1),
      Volume(4, "Mic Boost Volume", 1)},
     {}},
    {"LetterCaseIgnoredOnBothSides",
     {Volume(1, "MASTER PLAYBACK VOLUME"), Switch(2, "master playback switch")},
     {{1, 2, true, {true, true}}}},
    {"TrailingBlankLeavesNoLastWord", {Volume(1, "Master Playback Volume ")}, {}},
    {"SwitchPairsOnlyWithTheSameIndex",
     {Volume(1, "Headphone Playback Volume", 2, {1, 1}, 0), Volume(2, "Headphone Playback Volume", 2, {1, 1}, 1),
      Switch(3, "Headphone Playback Switch", 2, {1, 1}, 1)},
     {{1}, {2, 3, false, {true, true}}}},
    {"FirstOfTwoEqualSwitchesWins",
     {Volume(1, "PCM Playback Volume"), Switch(2, "PCM Playback Switch", 2, {0, 0}),
      Switch(3, "PCM Playback Switch", 2, {1, 1})},
     {{1, 2, false, {false, false}}}},
    {"MonoSwitchOnStereoVolume",
     {Volume(1, "Front Playback Volume"), Switch(2, "Front Playback Switch", 1, {1, 0})},
     {{1, 2, false, {true, false}}}},
    {"StereoSwitchOnMonoVolumeGivesOneState",
     {Volume(1, "Beep Playback Volume", 1, {3, 0}), Switch(2, "Beep Playback Switch", 2, {1, 1})},
     {{1, 2, false, {true, false}}}},
    {"OrderFollowsTheVolumeNumids",
     {Switch(1, "Master Playback Switch"), Switch(2, "PCM Playback Switch"), Volume(3, "PCM Playback Volume"),
      Volume(4, "Master Playback Volume")},
     {{3, 2, false, {true, true}}, {4, 1, true, {true, true}}}},
    {"MasterMonoIsMaster", {Volume(1, "Master Mono Playback Volume", 1)}, {{1, 0, true}}},
    {"EmptyName", {Volume(1, "")}, {}},
    {"NameOf255Characters",
     {Volume(1, LongStem + " Playback Volume"), Switch(2, LongStem + " Playback Switch")},
     {{1, 2, false, {true, true}}}},
    {"NameWithoutBlank", {Volume(1, "Volume"), Volume(2, "PlaybackVolume")}, {}},
    {"PlaybackMustBeInThePrefix", {Volume(1, "Master Volume"), Volume(2, "Playback Volume Level")}, {}},
    {"VolumeControlSeenTwiceFormsOneChannel",
     {Volume(1, "PCM Playback Volume"), Volume(1, "PCM Playback Volume")},
     {{1}}},
};

class Pairing : public testing::TestWithParam<PairingCase> {};

}  // namespace

TEST_P(Pairing, BuildsTheExpectedChannels)
{
    // The builder must replace what the list holds, not add to it; if this entry were kept, the
    // comparison would fail in each case.
    VolumeControlList channels(1);  // left from an earlier run
    BuildVolumeControlsList(GetParam().controls, channels);
    EXPECT_EQ(Summary(channels), GetParam().channels);
}

// The case name becomes part of the gtest name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Pairing, testing::ValuesIn(PairingCases),
                         [](const testing::TestParamInfo<PairingCase>& info) { return info.param.name; });

// The view options that add channels: which volumes they take, in which
// order, and which channels are capture ones.
struct KindsCase {
    std::string name;
    ChannelKinds kinds;
    MixerControlList controls;
    std::vector<std::pair<Channel, bool>> channels;  // the channel and whether it is a capture one
};

void PrintTo(const KindsCase& c, std::ostream* os)
{
    *os << c.name;
}

// Volumes 1, 3 and 9 name no direction, 4 and 7 are capture ones and only 6 is a playback one.
// Switch 10 has the stem of volume 9 but index 0 against 1, so 9 stays without a switch.
// KindsCases copies this list during its own initialisation, so the list must stay defined above
// it.
const MixerControlList CodecWithoutDirections = {
    Volume(1, "Headphone Volume"), Switch(2, "Headphone Switch"), Volume(3, "Speaker Volume"),
    Volume(4, "Capture Volume"),   Switch(5, "Capture Switch"),   Volume(6, "Master Playback Volume"),
    Volume(7, "Mic Capture Volume", 1), Switch(8, "Mic Capture Switch", 1, {0, 0}),
    Volume(9, "DAC Volume", 2, {1, 1}, 1), Switch(10, "DAC Switch", 2, {1, 1}, 0),
};

// Numid order holds within each group, not across them: with both options the list is 1, 3, 6, 9
// and then the capture volumes 4 and 7. A name with both direction words counts as playback, so
// "Capture Playback Volume" is not marked as capture. In the last case "Mic Volume" passes over
// switch 2, whose stem is "Mic Capture", and takes switch 4, "Mic Switch".
const KindsCase KindsCases[] = {
    {"NeitherOptionKeepsPlaybackAlone", {}, CodecWithoutDirections, {{{6, 0, true}, false}}},
    {"AllVolumesTakesUndirectedInNumidOrder",
     {.allVolumes = true},
     CodecWithoutDirections,
     {{{1, 2, false, {true, true}}, false}, {{3}, false}, {{6, 0, true}, false}, {{9}, false}}},
    {"CaptureComesAfterPlayback",
     {.capture = true},
     CodecWithoutDirections,
     {{{6, 0, true}, false}, {{4, 5, false, {true, true}}, true}, {{7, 8, false, {false, false}}, true}}},
    {"BothOptions",
     {.allVolumes = true, .capture = true},
     CodecWithoutDirections,
     {{{1, 2, false, {true, true}}, false},
      {{3}, false},
      {{6, 0, true}, false},
      {{9}, false},
      {{4, 5, false, {true, true}}, true},
      {{7, 8, false, {false, false}}, true}}},
    {"PlaybackWinsOverCaptureInOneName",
     {.capture = true},
     {Volume(1, "Capture Playback Volume"), Volume(2, "Loopback Capture Volume")},
     {{{1}, false}, {{2}, true}}},
    {"DirectionWordsIgnoreLetterCase",
     {.allVolumes = true},
     {Volume(1, "Line CAPTURE Volume"), Volume(2, "Aux PLAYBACK Volume"), Volume(3, "Aux Volume Level")},
     {{{2}, false}}},
    {"CaptureSwitchPairsWithItsOwnStemOnly",
     {.allVolumes = true, .capture = true},
     {Volume(1, "Mic Volume"), Switch(2, "Mic Capture Switch"), Volume(3, "Mic Capture Volume"),
      Switch(4, "Mic Switch")},
     {{{1, 4, false, {true, true}}, false}, {{3, 2, false, {true, true}}, true}}},
};

class Kinds : public testing::TestWithParam<KindsCase> {};

TEST_P(Kinds, TakeTheirVolumesInOrder)
{
    VolumeControlList channels;
    BuildVolumeControlsList(GetParam().controls, channels, GetParam().kinds);
    std::vector<std::pair<Channel, bool>> found;
    // Summary leaves out IsCapture, so it is added here; Summary keeps the order, so i means the
    // same channel in both.
    for (std::size_t i = 0; i < channels.size(); ++i)
        found.emplace_back(Summary(channels)[i], channels[i].IsCapture);
    EXPECT_EQ(found, GetParam().channels);
}

INSTANTIATE_TEST_SUITE_P(Cases, Kinds, testing::ValuesIn(KindsCases),
                         [](const testing::TestParamInfo<KindsCase>& info) { return info.param.name; });

TEST(PairingRecord, ChannelCarriesTheVolumeAndSwitchFields)
{
    // Index 1 and the unequal pairs 7/9 and 0/1 make swapped sides or a field left at its default
    // show up.
    const MixerControlList controls = {
        Volume(4, "Headphone Playback Volume", 2, {7, 9}, 1),
        {.id = 6, .name = "Headphone Playback Switch", .iface = 2, .index = 1, .type = 1, .count = 2,
         .max = 1, .step = 1, .values = {0, 1}},
    };
    VolumeControlList channels;
    BuildVolumeControlsList(controls, channels);

    // Compared as whole records, which covers the names, range and indexes that Summary drops.
    // Fields not named here hold their defaults.
    const VolumeControlList expected = {{
        .VolumeId = 4,
        .VolumeName = "Headphone Playback Volume",
        .volumeIndex = 1,
        .IsMaster = false,
        .Channels = 2,
        .VolumeMin = 0,
        .VolumeMax = 31,
        .VolumeStep = 1,
        .VolumeValue = {7, 9},
        .SwitchId = 6,
        .SwitchName = "Headphone Playback Switch",
        .switchIndex = 1,
        .SwitchState = {false, true},
        .HasSwitch = true,
        .switchValues = 2,
    }};
    EXPECT_EQ(channels, expected);
}

TEST(PairingRecord, VolumeWithThreeChannelsKeepsItsCountAndTheFirstTwoValues)
{
    MixerControl surround = Volume(1, "Surround Playback Volume", 3, {5, 6});
    VolumeControlList channels;
    ASSERT_EQ(AddVolumeControl(channels, surround), 1);
    // The 1 is the position AddVolumeControl has just returned; positions count from one, so it
    // means channels[0].
    AttachSwitch(channels, 1, Switch(2, "Surround Playback Switch", 3, {1, 1}));
    // Channels can be larger than the two places in VolumeValue and SwitchState, so it must not
    // serve as the bound for indexing them.
    EXPECT_EQ(channels[0].Channels, 3);
    EXPECT_EQ(channels[0].VolumeValue, (std::array<int32_t, 2>{5, 6}));
    EXPECT_EQ(channels[0].SwitchState, (std::array<bool, 2>{true, true}));
}

TEST(PairingRecord, AddVolumeControlGivesPositionsAndRefusesAKnownNumid)
{
    VolumeControlList channels;
    EXPECT_EQ(AddVolumeControl(channels, Volume(3, "A Playback Volume")), 1);
    EXPECT_EQ(AddVolumeControl(channels, Volume(5, "B Playback Volume")), 2);
    // Only the numid decides: 3 is refused although the name is new. 0 can signal this because
    // positions start at 1.
    EXPECT_EQ(AddVolumeControl(channels, Volume(3, "C Playback Volume")), 0);
    EXPECT_EQ(channels.size(), 2u);
}

TEST(PairingRecord, AttachSwitchOutsideTheListChangesNothing)
{
    VolumeControlList channels;
    AddVolumeControl(channels, Volume(1, "PCM Playback Volume"));
    const VolumeControlList before = channels;
    // With one channel only position 1 exists. 0 is also what AddVolumeControl returns for a
    // refused volume, so passing that result on does no harm.
    for (int position : {0, 2, -1})
        AttachSwitch(channels, position, Switch(2, "PCM Playback Switch"));
    EXPECT_EQ(channels, before);
}

TEST(SplitControlName, CutsAtTheLastBlankAndTrims)
{
    struct Case {
        std::string_view name;
        std::string prefix;
        std::string word;
    };
    // A trailing blank is itself the last blank, so the word comes out empty; that is why such a
    // volume forms no channel in the pairing table. Both parts are trimmed at their ends, but
    // white space inside the prefix stays, and bytes above 0x7F pass through unchanged.
    const Case cases[] = {
        {"Master Playback Volume", "Master Playback", "Volume"},
        {"Volume", "", "Volume"},
        {"", "", ""},
        {"Master Playback Volume ", "Master Playback Volume", ""},
        {"  PCM \tPlayback   Volume\n", "PCM \tPlayback", "Volume"},
        {"Line\tPlayback Volume", "Line\tPlayback", "Volume"},
        {"Kanal-\xC3\xA4 Playback Volume\xC3\xA4", "Kanal-\xC3\xA4 Playback", "Volume\xC3\xA4"},
    };
    for (const Case& c : cases) {
        const SplitName split = SplitControlName(c.name);
        EXPECT_EQ(split.prefix, c.prefix) << c.name;
        EXPECT_EQ(split.word, c.word) << c.name;
    }
}

TEST(LastCharPos, CountsFromOneAndGivesZeroWhenMissing)
{
    // "Master" takes positions 1 to 6, its blank 7 and "Playback" 8 to 15, which puts the last
    // blank at 16.
    EXPECT_EQ(LastCharPos(' ', "Master Playback Volume"), 16);
    EXPECT_EQ(LastCharPos(' ', "Volume"), 0);
    EXPECT_EQ(LastCharPos(' ', ""), 0);
    EXPECT_EQ(LastCharPos(' ', " "), 1);
    EXPECT_EQ(LastCharPos('e', "Volume"), 6);
}
