// The tray icon's rules apart from any window system: which channel, which
// icon, which tooltip, and what a wheel notch does.

#include "engine/TrayChannel.h"

#include <gtest/gtest.h>

namespace {

// Sets just the fields the tests below compare: name, index and capture flag. An index left out is
// 0, and a channel counts as playback unless it is marked as capture.
VolumeControl Channel(const std::string& name, int32_t index = 0, bool capture = false)
{
    VolumeControl channel;
    channel.VolumeName = name;
    channel.volumeIndex = index;
    channel.IsCapture = capture;
    return channel;
}

TEST(TrayChannel, IsTheRememberedOneElseTheFirstMasterElseTheFirst)
{
    // The expected results are positions in this list. The first Master stands at 2, behind two
    // other channels, so taking simply the first channel would give 0 and fail.
    const VolumeControlList mixer = {Channel("PCM Playback Volume"), Channel("Headphone Playback Volume", 1),
                                     Channel("Master Playback Volume"), Channel("Master Playback Volume", 1)};
    EXPECT_EQ(TrayChannelOf(mixer, ""), 2);
    EXPECT_EQ(TrayChannelOf(mixer, "Headphone Playback Volume#1"), 1);
    EXPECT_EQ(TrayChannelOf(mixer, "Master Playback Volume#1"), 3);
    EXPECT_EQ(TrayChannelOf(mixer, "Surround Playback Volume"), 2) << "a channel the card no longer has";
    // Without a remembered channel or a Master, position 0 is the answer.
    EXPECT_EQ(TrayChannelOf({Channel("PCM Playback Volume"), Channel("Line Playback Volume")}, ""), 0);
    EXPECT_EQ(TrayChannelOf({Channel("PCM Playback Volume"), Channel("Master Capture Volume", 0, true)}, ""), 0)
        << "a capture level is no output's master";
    // An empty list gives -1 even with a key, so a caller has to check the result before indexing
    // with it.
    EXPECT_EQ(TrayChannelOf({}, "Master Playback Volume"), -1);
    // The index joins the key only when it is not 0. That is why "Master Playback Volume#1" finds
    // position 3 above, while the bare name belongs to index 0.
    EXPECT_EQ(TrayChannelKey(Channel("Headphone Playback Volume", 1)), "Headphone Playback Volume#1");
    EXPECT_EQ(TrayChannelKey(Channel("Master Playback Volume")), "Master Playback Volume");
}

TEST(TrayChannel, LevelsAreThirdsOfTheRangeAndMutedWhenOffOrAtTheBottom)
{
    struct Case {
        TrayReading reading;
        TrayLevel expected;
    };
    // With 0..87 a third is 29: 1 to 29 is Low, 30 to 58 Medium, 59 to 87 High. The distance from
    // min counts, not the raw value: -100 in -6000..0 lies 5900 above the bottom. In stereo the
    // louder side decides, so 0 and 80 give High. A range of one value, 5..5, reads as Muted.
    const Case cases[] = {
        {{.left = 0, .min = 0, .max = 87}, TrayLevel::Muted},
        {{.left = 1, .min = 0, .max = 87}, TrayLevel::Low},
        {{.left = 29, .min = 0, .max = 87}, TrayLevel::Low},
        {{.left = 30, .min = 0, .max = 87}, TrayLevel::Medium},
        {{.left = 58, .min = 0, .max = 87}, TrayLevel::Medium},
        {{.left = 59, .min = 0, .max = 87}, TrayLevel::High},
        {{.left = 87, .on = false, .min = 0, .max = 87}, TrayLevel::Muted},
        {{.left = 0, .right = 80, .stereo = true, .min = 0, .max = 87}, TrayLevel::High},
        {{.left = -6000, .min = -6000, .max = 0}, TrayLevel::Muted},
        {{.left = -100, .min = -6000, .max = 0}, TrayLevel::High},
        {{.left = 5, .min = 5, .max = 5}, TrayLevel::Muted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelOf(c.reading), c.expected) << c.reading.left << "/" << c.reading.right << " of " << c.reading.min
                                                  << ".." << c.reading.max;
    EXPECT_STREQ(IconNameOf(TrayLevel::Muted), "audio-volume-muted");
    EXPECT_STREQ(IconNameOf(TrayLevel::Low), "audio-volume-low");
    EXPECT_STREQ(IconNameOf(TrayLevel::Medium), "audio-volume-medium");
    EXPECT_STREQ(IconNameOf(TrayLevel::High), "audio-volume-high");
}

TEST(TrayChannel, TheToolTipNamesCardChannelValuesAndDb)
{
    // Equal sides are shown once, and the dB text stands in brackets.
    EXPECT_EQ(TrayToolTip("PCH", "Master", {.left = 58, .right = 58, .stereo = true}, "-12.75 dB"),
              "PCH\nMaster: 58 (-12.75 dB)");
    EXPECT_EQ(TrayToolTip("PCH", "Master", {.left = 58, .right = 60, .stereo = true}, ""), "PCH\nMaster: 58 / 60");
    // An empty card name drops its line, line break included, and Off comes last.
    EXPECT_EQ(TrayToolTip("", "Line", {.left = 3, .on = false}, "-inf dB"), "Line: 3 (-inf dB), Off");
}

TEST(TrayChannel, ANotchIsAStepWithinTheRange)
{
    EXPECT_EQ(AfterNotches(10, 1, 1, 0, 31), 11);
    EXPECT_EQ(AfterNotches(10, -2, 1, 0, 31), 8);
    EXPECT_EQ(AfterNotches(30, 3, 1, 0, 31), 31);
    EXPECT_EQ(AfterNotches(1, -3, 1, 0, 31), 0);
    EXPECT_EQ(AfterNotches(-600, 1, 100, -6000, 0), -500) << "the control's own step";
    EXPECT_EQ(AfterNotches(10, 1, 0, 0, 31), 11) << "a step of 0 is 1";
    // The plain sum would be 2147483600 + 1000 * 1000 = 2148483600, above the largest int32_t, so
    // the sum has to be made in a wider type or limited beforehand.
    EXPECT_EQ(AfterNotches(2147483600, 1000, 1000, 0, 2147483647), 2147483647) << "no overflow";
}

TEST(TrayChannel, HostsDeltasBecomeNotchesUpPositive)
{
    EXPECT_EQ(NotchesIn(120), 1);    // Qt's hosts: the wheel's angle, up positive
    // The size of the delta tells the two kinds of host apart, as the sign means opposite things:
    // -240 is two notches down, but -1 is one notch up.
    EXPECT_EQ(NotchesIn(-240), -2);
    EXPECT_EQ(NotchesIn(-1), 1);     // GTK's hosts: steps, up negative
    EXPECT_EQ(NotchesIn(1), -1);
    EXPECT_EQ(NotchesIn(0), 0);
}

}  // namespace
