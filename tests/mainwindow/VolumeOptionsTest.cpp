// The two options that add channels (volumes without a direction word,
// capture volumes), the notice's hint at them, and the dB tooltips.

#include "MainWindowFixture.h"

#include "ui/MainMenu.h"

#include "settings/IniFile.h"
#include "ui/VantorCtrlUnit.h"

#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

using uniaud::Call;
using uniaud::FakeControl;

namespace {

// A codec of the kind phones and small boards have: its outputs name no
// direction, its capture controls do, and nothing says Playback.
void AddCodecWithoutPlayback(uniaud::FakeBackend& card)
{
    // The tests below rely on this order, as a control's number is its place from one: 2 is the
    // Headphone Switch, 3 the Speaker Volume and 4 the Capture Volume. Put a new control at the
    // end, or those numbers shift.
    card.Add(FakeControl{.name = "Headphone Volume", .count = 2, .max = 31, .values = {10, 12}});
    // Type 1 is ALSA's boolean element, so its values are only 0 and 1. It shares the word
    // "Headphone" with the volume above and becomes the switch of that strip.
    card.Add(FakeControl{.name = "Headphone Switch", .type = 1, .count = 2, .max = 1, .values = {1, 1}});
    card.Add(FakeControl{.name = "Speaker Volume", .count = 1, .max = 31, .values = {5}});
    card.Add(FakeControl{.name = "Capture Volume", .count = 2, .max = 63, .values = {30, 30}});
    card.Add(FakeControl{.name = "Capture Switch", .type = 1, .count = 2, .max = 1, .values = {1, 0}});
}

std::vector<std::string> ChannelNames(const VolumeControlList& channels)
{
    // Capture channels get a mark, so one comparison checks names, order and direction together.
    std::vector<std::string> names;
    for (const VolumeControl& v : channels)
        names.push_back(v.VolumeName + (v.IsCapture ? " (capture)" : ""));
    return names;
}

// The notice's hint lines, each shown whole (not cut short to an ellipsis).
std::vector<std::string> HintTexts(const TVantorWarning* warning)
{
    std::vector<std::string> texts;
    for (const QLabel* label : warning->HintLabels()) {
        EXPECT_EQ(label->toolTip(), "") << label->text().toStdString();
        texts.push_back(label->text().toStdString());
    }
    return texts;
}

// A dB scale of -63.50 dB in steps of 0.50 dB whose lowest step mutes:
// ALSA's TLV type 1 (dB scale), 8 bytes, minimum, step | mute flag.
const std::vector<uint32_t> HalfDbSteps = {1, 8, static_cast<uint32_t>(-6350), 50 | 0x10000};

}  // namespace

TEST_F(MainWindowTest, BothOptionsAreOffByDefaultAndTheNoticeSaysWhatEachWouldShow)
{
    AddCodecWithoutPlayback(*card);
    Start();
    EXPECT_FALSE(form1->Menu().AllVolumesMI->isChecked());
    EXPECT_FALSE(form1->Menu().CaptureMI->isChecked());
    // No control here says Playback, so with both options off there is no channel at all, and the
    // notice takes the place of the strips.
    EXPECT_TRUE(form1->Mixer().Channels().empty());
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    // The two volumes are Headphone and Speaker, the one is Capture. The two switches are not
    // counted, as they belong to the strips of their volumes.
    EXPECT_EQ(HintTexts(form1->Panel().Notice()), (std::vector<std::string>{"2 volumes are shown with Show all volumes",
                                                                     "1 volume is shown with Show capture channels",
                                                                     "A right click chooses another card.",
                                                                     "Card: Fake Card"}));
    // A line for each option, and the two of a card without channels.
    EXPECT_EQ(form1->Panel().Notice()->height(), 84 + 4 * 16);
}

TEST_F(MainWindowTest, NoticeHintsOnlyAtOptionsThatAreOffAndWouldAddChannels)
{
    card->Add(FakeControl{.name = "Mic Capture Volume", .count = 1, .values = {3}});
    card->Add(FakeControl{.name = "Mic Boost", .count = 1, .values = {1}});
    // With this option already on, its hint must be missing from the notice, even though the card
    // has a control without a direction word.
    WriteSettings("[OPTIONS]\nALLVOLUMES=True\n");
    Start();
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    // "Mic Boost" has no channel under any option: a level strip of its own.
    EXPECT_EQ(HintTexts(form1->Panel().Notice()), (std::vector<std::string>{"1 volume is shown with Show capture channels",
                                                                     "1 control is shown with Show switches and choices",
                                                                     "A right click chooses another card.",
                                                                     "Card: Fake Card"}));

    // One channel is enough to remove the notice, so its pointer is null from here on. "Mic Boost"
    // still adds nothing to the channel list.
    form1->CaptureMIOnClick();
    EXPECT_EQ(form1->Panel().Notice(), nullptr);
    EXPECT_EQ(ChannelNames(form1->Mixer().Channels()), std::vector<std::string>{"Mic Capture Volume (capture)"});
}

TEST_F(MainWindowTest, AllVolumesAndCaptureAddTheirChannelsCaptureLast)
{
    AddCodecWithoutPlayback(*card);
    // Master is added last and so is number 6, which lets the test tell the card's order from an
    // order that puts Master first.
    card->Add(FakeControl{.name = "Master Playback Volume", .count = 2, .values = {4, 4}});
    Start();
    EXPECT_EQ(ChannelNames(form1->Mixer().Channels()), std::vector<std::string>{"Master Playback Volume"});

    // The new channels take their places in the card's order, so both come before Master.
    form1->AllVolumesMIOnClick();
    EXPECT_EQ(ChannelNames(form1->Mixer().Channels()),
              (std::vector<std::string>{"Headphone Volume", "Speaker Volume", "Master Playback Volume"}));
    // Capture Volume is number 4 on the card, ahead of Master, yet it is listed last: capture
    // channels follow all the others.
    form1->CaptureMIOnClick();
    EXPECT_EQ(ChannelNames(form1->Mixer().Channels()),
              (std::vector<std::string>{"Headphone Volume", "Speaker Volume", "Master Playback Volume",
                                        "Capture Volume (capture)"}));
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
    EXPECT_TRUE(Strip("Capture Volume")->Capture());
    EXPECT_FALSE(Strip("Headphone Volume")->Capture());
    EXPECT_TRUE(Strip("Headphone Volume")->HasSwitch());
    // The file is read afresh, with false as the default, so a key that was never written fails
    // the test.
    IniFile ini(SettingsFileName);
    EXPECT_TRUE(ini.ReadBool("OPTIONS", "ALLVOLUMES", false));
    EXPECT_TRUE(ini.ReadBool("OPTIONS", "CAPTURE", false));
}

TEST_F(MainWindowTest, StoredOptionsAreAppliedAtStartAndTheirChannelsWriteThrough)
{
    AddCodecWithoutPlayback(*card);
    WriteSettings("[OPTIONS]\nALLVOLUMES=True\nCAPTURE=True\nMASTERMODE=False\n");
    Start();
    EXPECT_TRUE(form1->Menu().AllVolumesMI->isChecked());
    EXPECT_TRUE(form1->Menu().CaptureMI->isChecked());
    // Headphone, Speaker and Capture make three strips; the two switches get none of their own.
    ASSERT_EQ(form1->Panel().Strips().size(), 3u);

    // Setting the right side must reach the second value of control 4, which shows that a capture
    // strip writes to its own control.
    Strip("Capture Volume")->SetRightPos(40);
    EXPECT_EQ(card->ValueOf(4, 1), 40);
    // The button turns the Headphone Switch, control 2, from 1 to 0.
    Strip("Headphone Volume")->ActiveEb()->click();
    EXPECT_EQ(card->ValueOf(2, 0), 0);

    card->controls[2].values = {9};  // Speaker Volume changed elsewhere
    // The card was changed behind the program's back, so the strip shows the 9 only after this
    // read-back. Index 2 in the list is control 3.
    form1->RefreshControls();
    EXPECT_EQ(Strip("Speaker Volume")->LeftPos(), 9);
}

TEST_F(MainWindowTest, SliderTooltipsGiveTheValueInDbWhereTheCardHasAScale)
{
    // The sides sit at the two ends of the range: 127 steps of 0.50 dB are 63.50 dB and give 0.00
    // dB, while 0 is the muted step and gives -inf.
    card->Add(FakeControl{.name = "Master Playback Volume", .count = 2, .max = 127, .values = {127, 0},
                          .tlv = HalfDbSteps});
    // Without a scale there is nothing to work out in dB, so the tooltip stays empty.
    card->Add(FakeControl{.name = "PCM Playback Volume", .count = 1, .max = 255, .values = {7}});
    // This control can only be read. Its tooltip still gives the dB value, 27 steps or 13.50 dB
    // above -63.50, and adds a second line on who sets it.
    card->Add(FakeControl{.name = "Knob Playback Volume", .count = 1, .max = 127, .values = {27},
                          .access = uniaud::ElemAccessRead, .tlv = HalfDbSteps});
    card->Add(FakeControl{.name = "Odd Playback Volume", .count = 1, .max = 127, .values = {27},
                          .tlv = {77, 4, 0}});  // a type alsa-lib does not know
    Start();
    const TVantorControl* master = Strip("Master Playback Volume");
    EXPECT_EQ(master->TrackBarLeft()->toolTip(), "0.00 dB");
    EXPECT_EQ(master->TrackBarRight()->toolTip(), "-inf dB");
    // The value labels keep the raw value.
    EXPECT_EQ(master->LabelLeft()->text(), "127");

    // The tooltip follows the move: 60 steps are 30.00 dB, and -63.50 + 30.00 is -33.50.
    Strip("Master Playback Volume")->SetRightPos(60);
    EXPECT_EQ(master->TrackBarRight()->toolTip(), "-33.50 dB");
    EXPECT_EQ(Strip("PCM Playback Volume")->TrackBarLeft()->toolTip(), "");
    EXPECT_EQ(Strip("Knob Playback Volume")->TrackBarLeft()->toolTip(), "-50.00 dB\nSet by the card's hardware");
    // A scale of an unknown type counts as no scale: an empty tooltip, not a wrong number.
    EXPECT_EQ(Strip("Odd Playback Volume")->TrackBarLeft()->toolTip(), "");
}
