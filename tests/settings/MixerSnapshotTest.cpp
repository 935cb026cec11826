/*
 * Checks how the mixer's channels are saved to an ini file and restored from it, with a real file
 * in a temporary directory and a host that records calls in place of the window. Master, Beep and
 * Headphone build channels as the card reports them, while SavedMaster and SavedBeep are sections
 * holding other values, so a restore has something to change. Restore writes the file, runs
 * RestoreState and returns the recorded calls. The tests then compare those calls, in order, and
 * the channel records that RestoreState updates in place; tests of saving compare the bytes of the
 * file.
 */
#include "TempDir.h"

#include "engine/MixerHost.h"
#include "settings/IniFile.h"
#include "settings/MixerSnapshot.h"

#include <string>
#include <vector>

namespace {

// Records what the snapshot asks of the window, one readable line per call.
class RecordingHost : public MixerHost {
public:
    // In the order of the calls, and with logs and errors included, so an unexpected message fails
    // a comparison just as a wrong write does.
    std::vector<std::string> calls;

    void Log(const std::string& text) override { calls.push_back("log " + text); }
    void ShowError(const std::string& text) override { calls.push_back("error " + text); }
    void ShowWarning(const std::string& text) override { calls.push_back("warning " + text); }
    // Channels count from 0 here but from 1 in the file's keys: VolValue2=70 of control 3 is
    // recorded as "volume 3 = 70 on 1".
    void WriteVolumeControl(int32_t volumeId, int32_t value, int32_t channel) override
    {
        calls.push_back("volume " + std::to_string(volumeId) + " = " + std::to_string(value) + " on " +
                        std::to_string(channel));
    }
    // The state comes before the channel: "switch 4 = off on 0" turns channel 0 off.
    void WriteSwitchControl(int32_t switchId, bool state, int32_t channel) override
    {
        calls.push_back("switch " + std::to_string(switchId) + " = " + (state ? "on" : "off") + " on " +
                        std::to_string(channel));
    }
};

// Starts with the prefix ShowWarning adds, so it equals a whole recorded line.
const std::string Warning = "warning RestoreState: Inconsistent restore data";
using Calls = std::vector<std::string>;

// The stereo channel with a switch. Its two volumes differ, so swapped channels would show, and
// both differ from the 60 and 70 of SavedMaster.
VolumeControl Master()
{
    VolumeControl v;
    v.VolumeId = 3;
    v.VolumeName = "Master Playback Volume";
    v.Channels = 2;
    v.VolumeMax = 87;
    v.VolumeValue = {20, 25};
    v.SwitchId = 4;
    v.SwitchName = "Master Playback Switch";
    v.SwitchState = {true, true};
    v.HasSwitch = true;
    return v;
}

// The mono channel without a switch. The second volume stays 0 and is neither saved nor restored,
// and the switch fields keep their defaults, which SavedBeep matches with HasSwitch=False and
// SwId=0.
VolumeControl Beep()
{
    VolumeControl v;
    v.VolumeId = 7;
    v.VolumeName = "Beep Playback Volume";
    v.Channels = 1;
    v.VolumeMax = 31;
    v.VolumeValue = {5, 0};
    return v;
}

// Master as a previous run left it: other values, switch off.
const std::string SavedMaster =
    "[VolumeCtrl0]\nVolId=3\nVolName=Master Playback Volume\nVolValue1=60\nChannels=2\nVolValue2=70\n"
    "HasSwitch=True\nSwId=4\nSwName=Master Playback Switch\nSwState=False\n\n";
// Numbered 1 to follow SavedMaster; tests that use Beep alone rename the section to VolumeCtrl0.
const std::string SavedBeep =
    "[VolumeCtrl1]\nVolId=7\nVolName=Beep Playback Volume\nVolValue1=9\nChannels=1\nHasSwitch=False\nSwId=0\n\n";

// Changes the first occurrence only. A text that is not found fails the test, so a fixture that
// has changed cannot turn a case into a check of unmodified input.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class MixerSnapshotTest : public TempDirTest {
protected:
    // RestoreState on channels with the file holding contents.
    Calls Restore(const std::string& contents, VolumeControlList& channels)
    {
        // Replaces the file of an earlier call, so one test can restore several times; it has to
        // come before the IniFile opens the path.
        WriteBytes(contents);
        IniFile ini(PathOf());
        RecordingHost host;
        RestoreState(ini, channels, host);
        return host.calls;
    }
};

TEST_F(MixerSnapshotTest, SaveWritesNewSectionsInKeyOrder)
{
    IniFile ini(PathOf());
    SaveState(ini, {Master(), Beep()});
    ASSERT_TRUE(ini.Close());
    // VolValue2 is written for the stereo channel only, and SwName and SwState only for the
    // channel with a switch, while HasSwitch and SwId appear in both sections.
    EXPECT_EQ(ReadBytes(),
              "[VolumeCtrl0]\nVolId=3\nVolName=Master Playback Volume\nVolValue1=20\nChannels=2\nVolValue2=25\n"
              "HasSwitch=True\nSwId=4\nSwName=Master Playback Switch\nSwState=True\n\n"
              "[VolumeCtrl1]\nVolId=7\nVolName=Beep Playback Volume\nVolValue1=5\nChannels=1\n"
              "HasSwitch=False\nSwId=0\n\n");
}

// The texts hold the keys in file order: a key that stays keeps its place even when its value
// changes, and new keys go to the end of the section.
struct StaleKeyCase {
    const char* what;
    std::string before;  // the section VolumeCtrl0 before the save of Beep
    std::string after;
};

TEST_F(MixerSnapshotTest, SaveDropsOnlyTheKeysOfTheControlThatHeldTheSection)
{
    // Beep has id 7. VolId=2 or no VolId marks the section as another control's, so VolValue2,
    // SwName and SwState go, keys that Beep itself does not write. With VolId=7 they stay. SwId=9
    // is not dropped but overwritten with 0 in its old place.
    const StaleKeyCase cases[] = {
        {"another control: its second value and switch go, a key of the user's stays",
         "SwId=9\nVolValue2=99\nSwName=Old Switch\nSwState=False\nNote=mine\nVolId=2\n",
         "SwId=0\nNote=mine\nVolId=7\nVolName=Beep Playback Volume\nVolValue1=5\nChannels=1\nHasSwitch=False\n"},
        {"no control id: as another control", "VolValue2=99\nSwState=True\n",
         "VolId=7\nVolName=Beep Playback Volume\nVolValue1=5\nChannels=1\nHasSwitch=False\nSwId=0\n"},
        {"the same control, now mono and without its switch: the old keys stay",
         "VolId=7\nVolValue2=99\nSwName=Old Switch\nSwState=False\n",
         "VolId=7\nVolValue2=99\nSwName=Old Switch\nSwState=False\nVolName=Beep Playback Volume\nVolValue1=5\n"
         "Channels=1\nHasSwitch=False\nSwId=0\n"},
    };
    for (const StaleKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A third channel of the earlier run is gone; its section stays.
        WriteBytes("[OPTIONS]\nMASTERMODE=False\n\n[VolumeCtrl0]\n" + c.before + "\n[VolumeCtrl2]\nVolId=11\nVolName=Gone\n\n");
        IniFile ini(PathOf());
        SaveState(ini, {Beep()});
        ASSERT_TRUE(ini.Close());
        // Comparing the whole file also shows that the sections before and after the saved one are
        // untouched.
        EXPECT_EQ(ReadBytes(), "[OPTIONS]\nMASTERMODE=False\n\n[VolumeCtrl0]\n" + c.after +
                                   "\n[VolumeCtrl2]\nVolId=11\nVolName=Gone\n\n");
    }
}

// Copied from Master, so range, channel count and switch states agree, and only ids, names and
// values tell the two apart.
VolumeControl Headphone()
{
    VolumeControl v = Master();
    v.VolumeId = 5;
    v.VolumeName = "Headphone Playback Volume";
    v.VolumeValue = {30, 31};
    v.SwitchId = 6;
    v.SwitchName = "Headphone Playback Switch";
    return v;
}

// The channels read at the end from a card that did not answer for
// Master: Headphone and Beep, with the values they had then.
VolumeControlList ReadWithoutMaster()
{
    VolumeControl headphone = Headphone();
    // Unlike the 30 and 31 of Headphone and the 5 of Beep, so the file shows which values were
    // saved last.
    headphone.VolumeValue = {1, 2};
    VolumeControl beep = Beep();
    beep.VolumeValue = {3, 0};
    return {headphone, beep};
}

// A card that did not answer for Master at the end: the channels read are
// Headphone and Beep, one place earlier than on the whole card.
TEST_F(MixerSnapshotTest, PartialReReadSavesEachChannelIntoItsOwnSectionOnly)
{
    IniFile whole(PathOf());
    SaveState(whole, {Master(), Headphone(), Beep()});
    ASSERT_TRUE(whole.Close());
    // Master, Headphone and Beep now hold sections 0, 1 and 2. Saved by place, the partial list
    // would put Headphone into Master's section and Beep into Headphone's.
    const std::string before = ReadBytes();

    IniFile ini(PathOf());
    // The result is the number of channels saved.
    EXPECT_EQ(SaveReadChannels(ini, ReadWithoutMaster()), 2u);
    ASSERT_TRUE(ini.Close());
    std::string expected = Replaced(before, "VolValue1=30\nChannels=2\nVolValue2=31", "VolValue1=1\nChannels=2\nVolValue2=2");
    // Unambiguous only because the other sections hold VolValue1=20 and VolValue1=1 by now;
    // Replaced takes the first match.
    expected = Replaced(expected, "VolValue1=5", "VolValue1=3");
    EXPECT_EQ(ReadBytes(), expected);

    // The whole card again: Master's values of the run before come back.
    VolumeControlList channels = {Master(), Headphone(), Beep()};
    // 9 differs from each saved value, so a restored value shows up as a write. The switches are
    // on both in the file and on the card and cause none.
    for (VolumeControl& channel : channels)
        channel.VolumeValue = {9, 9};
    EXPECT_EQ(Restore(ReadBytes(), channels),
              (Calls{"volume 3 = 20 on 0", "volume 3 = 25 on 1", "volume 5 = 1 on 0", "volume 5 = 2 on 1",
                     "volume 7 = 3 on 0"}));
}

TEST_F(MixerSnapshotTest, PartialReReadLeavesSectionsThatDoNotDescribeTheChannel)
{
    WriteBytes(SavedMaster + SavedBeep);
    // Master's switch did not answer, so Master came without it; Headphone
    // has no section yet. Both take sections that held nothing.
    VolumeControl master = Master();
    master.VolumeValue = {1, 1};
    // Id 3 and the name still match section 0, but that section says HasSwitch=True and SwId=4.
    // Saving into it would lose the stored switch state, so a section of its own is expected.
    master.HasSwitch = false;
    master.SwitchId = 0;
    IniFile ini(PathOf());
    EXPECT_EQ(SaveReadChannels(ini, {master, Headphone()}), 2u);
    ASSERT_TRUE(ini.Close());
    const std::string after = ReadBytes();
    // Both old sections must come first and unchanged, byte for byte; the new ones follow as 2 and
    // 3.
    EXPECT_TRUE(after.starts_with(SavedMaster + SavedBeep)) << after;
    EXPECT_NE(after.find("[VolumeCtrl2]\nVolId=3\n"), std::string::npos) << after;
    EXPECT_NE(after.find("[VolumeCtrl3]\nVolId=5\n"), std::string::npos) << after;
}

// A control that does not answer on a first run: the channels read are
// saved all the same, and restored at the next start, whether the control
// answers then or not.
TEST_F(MixerSnapshotTest, PartialReReadOnAFirstRunSavesTheChannelsRead)
{
    {
        IniFile ini(PathOf());
        EXPECT_EQ(SaveReadChannels(ini, ReadWithoutMaster()), 2u);
        ASSERT_TRUE(ini.Close());
    }
    const std::string saved = ReadBytes();

    VolumeControlList stillWithout = {Headphone(), Beep()};
    EXPECT_EQ(Restore(saved, stillWithout), (Calls{"volume 5 = 1 on 0", "volume 5 = 2 on 1", "volume 7 = 3 on 0"}));
    VolumeControlList whole = {Master(), Headphone(), Beep()};
    // Headphone is first in the list above and second in this one, yet gets its values from the
    // same file both times, so a section is found by its control and not by the channel's place in
    // the list.
    EXPECT_EQ(Restore(saved, whole), (Calls{"volume 5 = 1 on 0", "volume 5 = 2 on 1", "volume 7 = 3 on 0"}));
}

// A channel without a section is no inconsistency, so not even a warning may appear.
TEST_F(MixerSnapshotTest, FirstRunIsSilentAndWritesNothing)
{
    VolumeControlList channels = {Master(), Beep()};
    EXPECT_EQ(Restore("", channels), Calls{});
    EXPECT_EQ(channels, (VolumeControlList{Master(), Beep()}));
}

TEST_F(MixerSnapshotTest, SavedValuesEqualToTheCardCauseNoWrites)
{
    // Here the file comes from SaveState itself, so its values are the card's own. RestoreState
    // has to compare before it writes, or each start would set controls that are already right.
    VolumeControlList channels = {Master(), Beep()};
    {
        IniFile ini(PathOf());
        SaveState(ini, channels);
    }
    IniFile ini(PathOf());
    RecordingHost host;
    RestoreState(ini, channels, host);
    EXPECT_EQ(host.calls, Calls{});
    EXPECT_EQ(channels, (VolumeControlList{Master(), Beep()}));
}

TEST_F(MixerSnapshotTest, RestoreWritesEachChangedValueAndUpdatesTheRecords)
{
    VolumeControlList channels = {Master(), Beep()};
    // Channel by channel in list order, with the volumes of a channel before its switch.
    EXPECT_EQ(Restore(SavedMaster + SavedBeep, channels),
              (Calls{"volume 3 = 60 on 0", "volume 3 = 70 on 1", "switch 4 = off on 0", "volume 7 = 9 on 0"}));
    EXPECT_EQ(channels[0].VolumeValue, (std::array<int32_t, 2>{60, 70}));
    // The file stores a single SwState, which is applied to channel 0; the second state keeps the
    // card's value.
    EXPECT_EQ(channels[0].SwitchState, (std::array<bool, 2>{false, true}));
    EXPECT_TRUE(channels[0].HasSwitch);
    EXPECT_EQ(channels[1].VolumeValue, (std::array<int32_t, 2>{9, 0}));
}

TEST_F(MixerSnapshotTest, RestoreDoesNotRewriteTheFile)
{
    // The comment line is no key of the snapshot, so it shows whether the file was written anew
    // from the channels.
    WriteBytes("; hand-written\n" + SavedMaster);
    VolumeControlList channels = {Master()};
    {
        IniFile ini(PathOf());
        RecordingHost host;
        RestoreState(ini, channels, host);
        // Closing with nothing to save counts as success.
        EXPECT_TRUE(ini.Close());
    }
    EXPECT_EQ(ReadBytes(), "; hand-written\n" + SavedMaster);
}

// One edit of a saved section: from is replaced by to, and an empty to removes the text. The tests
// of inconsistent sections and of HasSwitch share it.
struct InconsistentCase {
    const char* what;
    std::string from;
    std::string to;
};

TEST_F(MixerSnapshotTest, InconsistentSectionGivesOneWarningAndIsNotApplied)
{
    // VolId=3 stays in each case, so the section is still taken for Master's and the mismatch is
    // reported; with another id it would be passed over in silence. The last case differs in
    // several keys at once and must still give a single warning.
    const InconsistentCase cases[] = {
        {"other name", "VolName=Master Playback Volume", "VolName=Master Volume"},
        {"name in other letter case", "VolName=Master Playback Volume", "VolName=master playback volume"},
        {"name missing", "VolName=Master Playback Volume\n", ""},
        {"other switch id", "SwId=4", "SwId=5"},
        {"switch id missing", "SwId=4\n", ""},
        {"other channel count", "Channels=2", "Channels=1"},
        {"everything differs", "VolName=Master Playback Volume\nVolValue1=60\nChannels=2",
         "VolName=X\nVolValue1=60\nChannels=1\nSwId=8"},
    };
    for (const InconsistentCase& c : cases) {
        SCOPED_TRACE(c.what);
        VolumeControlList channels = {Master(), Beep()};
        // The next channel is still restored.
        EXPECT_EQ(Restore(Replaced(SavedMaster, c.from, c.to) + SavedBeep, channels),
                  (Calls{Warning, "volume 7 = 9 on 0"}));
        // The whole record is compared, so values applied before the mismatch was noticed would
        // show.
        EXPECT_EQ(channels[0], Master());
    }
}

TEST_F(MixerSnapshotTest, EveryInconsistentChannelWarnsOnce)
{
    VolumeControlList channels = {Master(), Beep()};
    const std::string contents =
        Replaced(SavedMaster, "SwId=4", "SwId=6") + Replaced(SavedBeep, "Channels=1", "Channels=2");
    // One warning for each channel, not one for the whole restore.
    EXPECT_EQ(Restore(contents, channels), (Calls{Warning, Warning}));
    EXPECT_EQ(channels, (VolumeControlList{Master(), Beep()}));
}

TEST_F(MixerSnapshotTest, OtherVolumeIdIsSkippedSilently)
{
    VolumeControlList channels = {Master(), Beep()};
    // 30 begins with the digit 3, so the ids have to be compared as numbers and not by their
    // start. Beep's section has no id at all and is treated the same way.
    const std::string contents = Replaced(SavedMaster, "VolId=3", "VolId=30") + Replaced(SavedBeep, "VolId=7\n", "");
    EXPECT_EQ(Restore(contents, channels), Calls{});
    EXPECT_EQ(channels, (VolumeControlList{Master(), Beep()}));
}

// The card's switch wins: a channel with a switch keeps it, so the
// read-back never finds the record and the card at odds.
TEST_F(MixerSnapshotTest, StoredHasSwitchFalseKeepsTheCardsSwitchButRestoresNoState)
{
    // Only True in the file allows the stored state to be used. In each case SwState=False stays
    // in the section and must have no effect, while the volumes are still restored.
    const InconsistentCase cases[] = {
        {"hand-edited False", "HasSwitch=True", "HasSwitch=false"},
        {"missing", "HasSwitch=True\n", ""},
        {"malformed", "HasSwitch=True", "HasSwitch=yes"},
    };
    for (const InconsistentCase& c : cases) {
        SCOPED_TRACE(c.what);
        VolumeControlList channels = {Master()};
        EXPECT_EQ(Restore(Replaced(SavedMaster, c.from, c.to), channels),
                  (Calls{"volume 3 = 60 on 0", "volume 3 = 70 on 1"}));
        EXPECT_TRUE(channels[0].HasSwitch);
        EXPECT_TRUE(channels[0].SwitchState[0]);
    }
}

TEST_F(MixerSnapshotTest, HasSwitchTrueWithoutASwitchWritesNoSwitch)
{
    VolumeControlList channels = {Beep()};
    // SwId=0 agrees with the id of a channel without a switch, so the section is consistent and
    // its volume is restored; only the switch is left out.
    const std::string contents =
        Replaced(Replaced(SavedBeep, "VolumeCtrl1", "VolumeCtrl0"), "HasSwitch=False", "HasSwitch=True\nSwState=True");
    EXPECT_EQ(Restore(contents, channels), Calls{"volume 7 = 9 on 0"});
    EXPECT_FALSE(channels[0].HasSwitch);
    EXPECT_FALSE(channels[0].SwitchState[0]);
}

TEST_F(MixerSnapshotTest, MissingVolValue1SetsTheChannelToZero)
{
    VolumeControlList channels = {Master()};
    // A missing value reads as 0, which lies within the range and differs from the card's 20, so
    // it is written like a stored one.
    EXPECT_EQ(Restore(Replaced(SavedMaster, "VolValue1=60\n", ""), channels),
              (Calls{"volume 3 = 0 on 0", "volume 3 = 70 on 1", "switch 4 = off on 0"}));
    EXPECT_EQ(channels[0].VolumeValue[0], 0);
}

TEST_F(MixerSnapshotTest, MonoChannelIgnoresAStaleVolValue2)
{
    VolumeControlList channels = {Beep()};
    // 50 is above Beep's maximum of 31, so reading the key at all would show, either as a write on
    // channel 1 or as a log line about the range.
    const std::string contents =
        Replaced(Replaced(SavedBeep, "VolumeCtrl1", "VolumeCtrl0"), "Channels=1", "Channels=1\nVolValue2=50");
    EXPECT_EQ(Restore(contents, channels), Calls{"volume 7 = 9 on 0"});
    EXPECT_EQ(channels[0].VolumeValue, (std::array<int32_t, 2>{9, 0}));
}

// A snapshot saved under another range: only values inside the channel's
// range now are restored; the others are logged and leave the card's own
// value in place, so no channel ends louder than it was stored.
TEST_F(MixerSnapshotTest, ValuesOutsideTheRangeAreLoggedAndNotRestored)
{
    // Here values replaces the text from VolValue1 to VolValue2, the Channels line between them
    // included, and after is the pair the record must hold at the end.
    struct Case {
        const char* what;
        int32_t min;
        int32_t max;
        std::string values;  // the section's VolValue1 and VolValue2
        Calls calls;
        std::array<int32_t, 2> after;
    };
    // Each value is judged alone: with 0..37, 110 is logged and the card's 20 stays, while 30 is
    // written on channel 1. The values 88 and -10240 lie one step outside their ranges, and 0, 87
    // and -10239 lie exactly on an end and are restored.
    const Case cases[] = {
        {"saved on a headset of 0..151, now 0..37", 0, 37, "VolValue1=110\nChannels=2\nVolValue2=30",
         {"log RestoreState: VolValue1=110 of Master Playback Volume is outside 0..37, not restored",
          "volume 3 = 30 on 1", "switch 4 = off on 0"},
         {20, 30}},
        {"above the maximum on both channels", 0, 87, "VolValue1=200\nChannels=2\nVolValue2=88",
         {"log RestoreState: VolValue1=200 of Master Playback Volume is outside 0..87, not restored",
          "log RestoreState: VolValue2=88 of Master Playback Volume is outside 0..87, not restored",
          "switch 4 = off on 0"},
         {20, 25}},
        {"below a negative minimum", -10239, 400, "VolValue1=-10240\nChannels=2\nVolValue2=-10239",
         {"log RestoreState: VolValue1=-10240 of Master Playback Volume is outside -10239..400, not restored",
          "volume 3 = -10239 on 1", "switch 4 = off on 0"},
         {20, -10239}},
        {"the range's ends are inside", 0, 87, "VolValue1=0\nChannels=2\nVolValue2=87",
         {"volume 3 = 0 on 0", "volume 3 = 87 on 1", "switch 4 = off on 0"},
         {0, 87}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VolumeControl master = Master();
        // The range belongs to the channel as the card reports it; the file stores none, so it is
        // set here and not in the section.
        master.VolumeMin = c.min;
        master.VolumeMax = c.max;
        VolumeControlList channels = {master};
        EXPECT_EQ(Restore(Replaced(SavedMaster, "VolValue1=60\nChannels=2\nVolValue2=70", c.values), channels),
                  c.calls);
        EXPECT_EQ(channels[0].VolumeValue, c.after);
    }
}

// The hardware sets a read-only volume or switch: the snapshot of either is
// not written back, and the record keeps the card's value.
TEST_F(MixerSnapshotTest, ReadOnlyValuesAreNotRestored)
{
    VolumeControl volumeReadOnly = Master();
    // Volume and switch are marked separately: this flag holds back both volumes but not the
    // switch, and SwitchReadOnly below does the reverse.
    volumeReadOnly.VolumeReadOnly = true;
    VolumeControlList channels = {volumeReadOnly};
    EXPECT_EQ(Restore(SavedMaster, channels), Calls{"switch 4 = off on 0"});
    EXPECT_EQ(channels[0].VolumeValue, (std::array<int32_t, 2>{20, 25}));

    VolumeControl switchReadOnly = Master();
    switchReadOnly.SwitchReadOnly = true;
    channels = {switchReadOnly};
    EXPECT_EQ(Restore(SavedMaster, channels), (Calls{"volume 3 = 60 on 0", "volume 3 = 70 on 1"}));
    // The file says SwState=False, so a record still at true shows that the stored state was not
    // copied into it either.
    EXPECT_TRUE(channels[0].SwitchState[0]);
}

}  // namespace
