// The tray icon on the driver's test double: off at first, the tray
// channel's level and values, the wheel, the middle click, the channel
// picked and remembered per card, outside changes, and the menu it shares
// with the window.

#include "MainWindowFixture.h"

#include "ui/TrayIcon.h"
#include "ui/VantorCtrlUnit.h"

#include <QAction>
#include <QMenu>

namespace {

// The numbers are one-based places in the order the typical card's controls are added:
// OutsideChange takes one off to index card->controls, while card->ValueOf takes the number as it
// is. A test that clears the controls and adds a single Master volume can go on using
// MasterVolume, as that control is then the first.
constexpr int32_t MasterVolume = 1;
constexpr int32_t MasterSwitch = 2;
constexpr int32_t PcmVolume = 3;

// Each test begins with the typical card in place but no window yet, so it can still change
// controls or settings before Start reads them.
class TrayIconTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        AddTypicalCard();
    }

    void StartWithTray(const std::string& more = "")
    {
        // The file has to be there before Start, which applies the options. The lines in more land
        // in the OPTIONS section, so they must be plain key lines, each ending in a newline.
        WriteSettings("[OPTIONS]\nTRAYICON=True\nMASTERMODE=False\n" + more);
        Start();
        ASSERT_TRUE(form1->Tray()->Shown());
    }

    static std::vector<std::string> Captions(const QMenu* menu)
    {
        // A separator becomes "-", so a list of captions checks the grouping of the items along
        // with their order.
        std::vector<std::string> captions;
        for (const QAction* action : menu->actions())
            captions.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return captions;
    }

    // Another program changes the card; the read-back follows.
    void OutsideChange(int32_t numid, std::vector<int32_t> values)
    {
        // The value goes straight into the test double, past the strips and the tray, so the
        // program can learn of it only by reading the card back.
        card->controls[numid - 1].values = std::move(values);
        // Calling the timer's handler directly makes the read-back happen now, with no waiting for
        // the timer.
        form1->Timer1OnTimer();
    }
};

TEST_F(TrayIconTest, IsOffAtFirstAndTheWindowsMenuOffersIt)
{
    Start();
    EXPECT_FALSE(form1->Tray()->Shown());
    EXPECT_TRUE(form1->Tray()->IconName().empty());
    QAction* item = form1->Tray()->ShowTrayIconMI();
    EXPECT_TRUE(form1->PopupMenu1()->actions().contains(item));
    EXPECT_FALSE(item->isChecked());

    // The click works at once, without a restart: the icon appears, the option is saved, and with
    // no channel remembered the tray takes Master.
    item->trigger();
    EXPECT_TRUE(form1->Tray()->Shown());
    EXPECT_NE(ReadBytes().find("TRAYICON=True\n"), std::string::npos) << ReadBytes();
    EXPECT_EQ(form1->Tray()->Channel()->VolumeName, "Master Playback Volume");
}

TEST_F(TrayIconTest, ShowsTheMasterChannelsLevelAndValues)
{
    StartWithTray();
    EXPECT_EQ(form1->Tray()->IconName(), "audio-volume-high");  // 60 of 87
    EXPECT_EQ(form1->Tray()->ToolTip(), "Fake Card\nMaster Playback Volume: 60");
    // The icon follows the share of the range: 60 of 87 is about 69 % and high, 40 is about 46 %
    // and medium, 20 is about 23 % and low. The exact limits between them are not tested here.
    OutsideChange(MasterVolume, {40, 40});
    EXPECT_EQ(form1->Tray()->IconName(), "audio-volume-medium");
    OutsideChange(MasterVolume, {20, 20});
    EXPECT_EQ(form1->Tray()->IconName(), "audio-volume-low");
    EXPECT_EQ(form1->Tray()->ToolTip(), "Fake Card\nMaster Playback Volume: 20");
    // The switch wins over the level for the icon, but the tooltip keeps the 20 and adds "Off" to
    // it.
    OutsideChange(MasterSwitch, {0, 0});
    EXPECT_EQ(form1->Tray()->IconName(), "audio-volume-muted");
    EXPECT_EQ(form1->Tray()->ToolTip(), "Fake Card\nMaster Playback Volume: 20, Off");
}

// Unequal sides leave the strip unlinked: both are shown, and both move.
TEST_F(TrayIconTest, TheWheelMovesBothSidesAStepANotchWithinTheRange)
{
    // The sides must differ before the start, as the strip comes up unlinked because of it.
    card->controls[MasterVolume - 1].values = {40, 50};
    StartWithTray();
    EXPECT_EQ(form1->Tray()->ToolTip(), "Fake Card\nMaster Playback Volume: 40 / 50");
    form1->Tray()->Wheel(1);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 41);
    EXPECT_EQ(card->ValueOf(MasterVolume, 1), 51);
    // Several notches can come in one call: 41 - 3 is 38 and 51 - 3 is 48, so the sides stay ten
    // apart.
    form1->Tray()->Wheel(-3);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 38);
    EXPECT_EQ(card->ValueOf(MasterVolume, 1), 48);
    EXPECT_EQ(Strip("Master Playback Volume")->LeftPos(), 38) << "the strip shows what the tray wrote";
    EXPECT_EQ(form1->Tray()->ToolTip(), "Fake Card\nMaster Playback Volume: 38 / 48");
    // Each side stops at the limit by itself. 38 + 100 and 48 + 100 both end at 87, and the
    // distance of ten is gone.
    form1->Tray()->Wheel(100);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 87);
    EXPECT_EQ(card->ValueOf(MasterVolume, 1), 87);
    form1->Tray()->Wheel(-200);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 0);
    // A volume at the bottom shows as muted too, though nobody touched the switch.
    EXPECT_EQ(form1->Tray()->IconName(), "audio-volume-muted");
}

// A control that moves in steps of its own is moved by its step.
TEST_F(TrayIconTest, ANotchIsTheControlsOwnStep)
{
    card->controls.clear();
    card->Add(uniaud::FakeControl{.name = "Master Playback Volume", .count = 1, .max = 100, .step = 5, .values = {50}});
    StartWithTray();
    // One notch up is 50 + 5 = 55, two notches down are 55 - 10 = 45.
    form1->Tray()->Wheel(1);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 55);
    form1->Tray()->Wheel(-2);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 45);
}

TEST_F(TrayIconTest, TheToolTipGivesTheDbWhereTheCardHasAScale)
{
    card->controls.clear();
    // -63.50 dB at 0, half a dB a step, muting at the bottom.
    card->Add(uniaud::FakeControl{.name = "Master Playback Volume", .count = 2, .max = 127, .values = {100, 100},
                                  .tlv = {1, 8, static_cast<uint32_t>(-6350), 50 | 0x10000}});
    StartWithTray();
    // 100 steps of 0.50 dB above -63.50 dB give -13.50 dB. Both sides are equal, so one number
    // stands for the two.
    EXPECT_EQ(form1->Tray()->ToolTip(), "Fake Card\nMaster Playback Volume: 100 (-13.50 dB)");
    // At 0 the scale's mute flag counts, so the tooltip says -inf and not -63.50.
    form1->Tray()->Wheel(-100);
    EXPECT_EQ(form1->Tray()->ToolTip(), "Fake Card\nMaster Playback Volume: 0 (-inf dB)");
}

TEST_F(TrayIconTest, TheMiddleClickFlipsTheSwitch)
{
    StartWithTray();
    // One click turns both sides of the switch from 1 to 0, the next one brings them back.
    form1->Tray()->MiddleClick();
    EXPECT_EQ(card->ValueOf(MasterSwitch, 0), 0);
    EXPECT_EQ(card->ValueOf(MasterSwitch, 1), 0);
    EXPECT_EQ(form1->Tray()->IconName(), "audio-volume-muted");
    form1->Tray()->MiddleClick();
    EXPECT_EQ(card->ValueOf(MasterSwitch, 0), 1);
}

TEST_F(TrayIconTest, TheChannelPickedIsRememberedForTheCard)
{
    StartWithTray();
    QMenu* channels = form1->Tray()->TrayChannelMI();
    // The signal stands in for opening the menu, which the test never does on screen.
    emit channels->aboutToShow();
    EXPECT_EQ(Captions(channels), (std::vector<std::string>{"Master Playback Volume", "PCM Playback Volume",
                                                            "Headphone Playback Volume", "Line Playback Volume"}));
    EXPECT_TRUE(channels->actions().at(0)->isChecked());
    channels->actions().at(1)->trigger();
    EXPECT_EQ(form1->Tray()->ToolTip(), "Fake Card\nPCM Playback Volume: 200 / 180");
    // The key ends in "Fake", not in the shown name "Fake Card", so the choice belongs to that one
    // card.
    EXPECT_NE(ReadBytes().find("TRAYCHANNEL.Fake=PCM Playback Volume\n"), std::string::npos) << ReadBytes();
    form1->Tray()->Wheel(1);
    EXPECT_EQ(card->ValueOf(PcmVolume, 0), 201);
    EXPECT_EQ(card->ValueOf(MasterVolume, 0), 60) << "Master untouched";

    // A new window on the same settings file shows that the choice is read from the file, not just
    // kept in memory.
    Stop();
    Start();
    EXPECT_EQ(form1->Tray()->Channel()->VolumeName, "PCM Playback Volume");
}

TEST_F(TrayIconTest, ARememberedChannelTheCardNoLongerHasGivesMaster)
{
    // The typical card has four volumes and none of this name, so the stored choice finds no
    // channel.
    StartWithTray("TRAYCHANNEL.Fake=Surround Playback Volume\n");
    EXPECT_EQ(form1->Tray()->Channel()->VolumeName, "Master Playback Volume");
}

TEST_F(TrayIconTest, OutsideChangesAreToldOnlyWhenAsked)
{
    StartWithTray();
    OutsideChange(MasterVolume, {30, 30});
    EXPECT_TRUE(form1->Tray()->LastMessage().empty());

    form1->Tray()->NotifyMI()->trigger();
    EXPECT_NE(ReadBytes().find("TRAYNOTIFY=True\n"), std::string::npos);
    // The value has to differ from the 30 before it, or there would be no change to tell.
    OutsideChange(MasterVolume, {31, 31});
    EXPECT_EQ(form1->Tray()->LastMessage(), "Master Playback Volume: 31");

    // The window's own changes are no news.
    Strip("Master Playback Volume")->SetLeftPos(10);
    // The strip set 10 and the wheel makes it 11. The read-back then finds what the program wrote
    // itself, so the last message stays the one about 31.
    form1->Tray()->Wheel(1);
    form1->Timer1OnTimer();
    EXPECT_EQ(form1->Tray()->LastMessage(), "Master Playback Volume: 31");
    EXPECT_EQ(form1->Tray()->ToolTip(), "Fake Card\nMaster Playback Volume: 11");
}

TEST_F(TrayIconTest, ItsMenuIsTheWindowsWithTheTraysItemsBeforeClose)
{
    StartWithTray();
    QMenu* menu = form1->Tray()->Menu();
    emit menu->aboutToShow();
    const std::vector<std::string> captions = Captions(menu);
    // The check below steps back six places from the end, which is valid only with at least six
    // captions.
    ASSERT_GE(captions.size(), 6u);
    EXPECT_EQ(captions.front(), "About Korbello");
    EXPECT_EQ(std::vector<std::string>(captions.end() - 6, captions.end()),
              (std::vector<std::string>{"-", "Tray channel", "Notify on outside changes", "Volume keys", "-", "Close"}));
    // The actions are compared as objects, not by caption: both menus hold the same ones, so a
    // check mark set in one shows in the other.
    for (QAction* action : form1->PopupMenu1()->actions())
        EXPECT_TRUE(menu->actions().contains(action)) << action->text().toStdString();
}

// The offscreen platform has no X server: the option says why in its
// tooltip and the log, and the keys do nothing.
TEST_F(TrayIconTest, VolumeKeysWithoutX11SayWhy)
{
    StartWithTray();
    form1->Tray()->VolumeKeysMI()->trigger();
    // The option stays checked and is saved even though the keys could not be taken; only the
    // tooltip and the log tell of it.
    EXPECT_TRUE(form1->Tray()->VolumeKeysMI()->isChecked());
    EXPECT_EQ(form1->Tray()->VolumeKeysMI()->toolTip(),
              "the volume keys can be taken on X11 only, not on offscreen");
    EXPECT_TRUE(Logged("Volume keys: the volume keys can be taken on X11 only, not on offscreen"));
    EXPECT_NE(ReadBytes().find("VOLUMEKEYS=True\n"), std::string::npos);
}

TEST_F(TrayIconTest, TurnedOffItBringsAHiddenWindowBack)
{
    StartWithTray();
    // With the window hidden, the icon is what is left of the program on screen, so turning it off
    // has to show the window again.
    form1->hide();
    form1->Tray()->ShowTrayIconMI()->trigger();
    EXPECT_FALSE(form1->Tray()->Shown());
    EXPECT_TRUE(form1->isVisible());
    EXPECT_NE(ReadBytes().find("TRAYICON=False\n"), std::string::npos);
}

TEST_F(TrayIconTest, ACardWithoutChannelsShowsNoChannel)
{
    card->controls.clear();
    StartWithTray();
    EXPECT_EQ(form1->Tray()->Channel(), nullptr);
    EXPECT_EQ(form1->Tray()->IconName(), "audio-volume-muted");
    // With a null channel the wheel and the click must do nothing; getting past them to the
    // tooltip is part of the test.
    form1->Tray()->Wheel(1);
    form1->Tray()->MiddleClick();
    EXPECT_EQ(form1->Tray()->ToolTip(), "Fake Card\nNo channel");
}

}  // namespace
