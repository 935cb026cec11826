// The sections of the controls no channel shows: their form, and what a
// restore does with sections that no longer fit the card.

#include "TempDir.h"

#include "engine/MixerHost.h"
#include "settings/IniFile.h"
#include "settings/MixerSnapshot.h"
#include "settings/OtherSnapshot.h"

#include <string>
#include <vector>

namespace {

// Keeps every call as text in one list, so a test checks the order, the arguments and the absence
// of other calls in one comparison. An unexpected error or warning makes that comparison fail too.
class CallLog : public MixerHost {
public:
    std::vector<std::string> calls;

    void Log(const std::string& text) override { calls.push_back("log " + text); }
    void ShowError(const std::string& text) override { calls.push_back("error " + text); }
    void ShowWarning(const std::string& text) override { calls.push_back("warning " + text); }
    void WriteVolumeControl(int32_t id, int32_t value, int32_t channel) override
    {
        calls.push_back("value " + std::to_string(id) + " = " + std::to_string(value) + " on " + std::to_string(channel));
    }
    void WriteSwitchControl(int32_t id, bool state, int32_t channel) override
    {
        calls.push_back("switch " + std::to_string(id) + " = " + (state ? "on" : "off") + " on " + std::to_string(channel));
    }
};

using Calls = std::vector<std::string>;

// The values are positions in items, one for each channel: {2, 0} is CD on channel 0 and Mic on
// channel 1.
OtherControl Source()
{
    return {.id = 12, .name = "Input Source", .kind = OtherKind::Choice, .items = {"Mic", "Line", "CD"}, .values = {2, 0}};
}

OtherControl Iec()
{
    return {.id = 20, .name = "IEC958 Playback Switch", .kind = OtherKind::Switch, .max = 1, .values = {1}};
}

OtherControl Jack()
{
    return {.id = 31, .name = "Line Jack", .kind = OtherKind::Lamp, .readOnly = true, .max = 1, .values = {1}};
}

// Index 1 and a negative minimum, so that neither an index taken as 0 nor a range taken to start
// at 0 goes unnoticed.
OtherControl Bass()
{
    return {.id = 40, .name = "Bass", .index = 1, .kind = OtherKind::Level, .min = -4, .max = 4, .values = {3}};
}

class OtherSnapshotTest : public TempDirTest {
protected:
    // Puts the contents in the settings file, restores from it into the caller's list and returns
    // what the host was asked to do. The list is changed in place, so tests check it as well as
    // the calls.
    Calls Restore(const std::string& contents, OtherControlList& controls)
    {
        WriteBytes(contents);
        IniFile ini(PathOf());
        CallLog host;
        RestoreOtherState(ini, controls, host);
        return host.calls;
    }
};

TEST_F(OtherSnapshotTest, WritableControlsGetSectionsOfTheirOwnBesideTheChannels)
{
    WriteBytes("[VolumeCtrl0]\nVolId=3\nVolName=Master Playback Volume\n\n");
    IniFile ini(PathOf());
    // The sections are numbered by what is written, not by place in the list: Jack is left out, so
    // Bass, fourth here, gets OtherCtrl2. Value keys count from 1 though channels count from 0,
    // and a choice is stored by the item's text.
    SaveOtherState(ini, {Source(), Jack(), Iec(), Bass()});
    ASSERT_TRUE(ini.Close());
    EXPECT_EQ(ReadBytes(),
              "[VolumeCtrl0]\nVolId=3\nVolName=Master Playback Volume\n\n"
              "[OtherCtrl0]\nId=12\nName=Input Source\nIndex=0\nKind=Choice\nValues=2\nValue1=CD\nValue2=Mic\n\n"
              "[OtherCtrl1]\nId=20\nName=IEC958 Playback Switch\nIndex=0\nKind=Switch\nValues=1\nValue1=True\n\n"
              "[OtherCtrl2]\nId=40\nName=Bass\nIndex=1\nKind=Level\nValues=1\nValue1=3\n\n");
}

TEST_F(OtherSnapshotTest, ASectionThatHeldAnotherControlKeepsNoneOfItsKeys)
{
    // Value3 is the key to watch: the new control has one value, so merely overwriting the keys it
    // uses would leave Value3 behind.
    WriteBytes("[OtherCtrl0]\nId=9\nName=Old Choice\nValue3=Gone\n\n");
    IniFile ini(PathOf());
    SaveOtherState(ini, {Iec()});
    ASSERT_TRUE(ini.Close());
    EXPECT_EQ(ReadBytes(),
              "[OtherCtrl0]\nId=20\nName=IEC958 Playback Switch\nIndex=0\nKind=Switch\nValues=1\nValue1=True\n\n");
}

TEST_F(OtherSnapshotTest, AChoiceComesBackByItsItemsNameWhereverTheItemNowStands)
{
    OtherControlList controls = {Source(), Iec()};
    controls[0].items = {"CD", "Mic", "Line"};  // the driver reordered them
    // Both channels start on CD. Line is now item 2 and Mic item 1, so the expected writes carry
    // the new positions, not those the items had before.
    controls[0].values = {0, 0};
    const Calls calls = Restore("[OtherCtrl0]\nId=12\nName=Input Source\nIndex=0\nKind=Choice\nValue1=Line\nValue2=Mic\n\n"
                                "[OtherCtrl1]\nId=20\nName=IEC958 Playback Switch\nIndex=0\nKind=Switch\nValue1=False\n\n",
                                controls);
    // A choice goes out as a value write for each channel, a switch through the switch call. The
    // sections have no Values key, and the restore does without it.
    EXPECT_EQ(calls, (Calls{"value 12 = 2 on 0", "value 12 = 1 on 1", "switch 20 = off on 0"}));
    EXPECT_EQ(controls[0].values, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(controls[1].values, (std::vector<int32_t>{0}));
}

struct MismatchCase {
    const char* what;
    std::string file;
    Calls calls;
};

// GoogleTest finds this by its name and prints the label in place of the whole structure.
void PrintTo(const MismatchCase& c, std::ostream* os)
{
    *os << c.what;
}

class OtherRestoreMismatch : public OtherSnapshotTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(OtherRestoreMismatch, AppliesNothingOfWhatNoLongerFits)
{
    // Source holds CD and Mic, Bass holds 3. The copy shows that a refused value does not get into
    // the records either.
    OtherControlList controls = {Source(), Bass()};
    const OtherControlList before = controls;
    EXPECT_EQ(Restore(GetParam().file, controls), GetParam().calls);
    EXPECT_EQ(controls, before);
}

// A section with an unknown id is passed over silently, while a known id with another name or kind
// is logged. Values are checked one by one against the items or the range: 9 is outside -4..4. In
// the "Aux" case Value2=Mic is what channel 1 already holds, so it calls for no write.
INSTANTIATE_TEST_SUITE_P(
    Cases, OtherRestoreMismatch,
    ::testing::Values(
        MismatchCase{"no file", "", {}},
        MismatchCase{"another id: silently skipped", "[OtherCtrl0]\nId=13\nName=Input Source\nKind=Choice\nValue1=Mic\n\n", {}},
        MismatchCase{"another name",
                     "[OtherCtrl0]\nId=12\nName=Capture Source\nIndex=0\nKind=Choice\nValue1=Mic\n\n",
                     {"log RestoreState: OtherCtrl0 describes another control than Input Source, not restored"}},
        MismatchCase{"another kind",
                     "[OtherCtrl1]\nId=40\nName=Bass\nIndex=1\nKind=Switch\nValue1=True\n\n",
                     {"log RestoreState: OtherCtrl1 describes another control than Bass, not restored"}},
        MismatchCase{"an item the choice no longer has",
                     "[OtherCtrl0]\nId=12\nName=Input Source\nIndex=0\nKind=Choice\nValue1=Aux\nValue2=Mic\n\n",
                     {"log RestoreState: Value1='Aux' of Input Source is no longer one of its items, not restored"}},
        MismatchCase{"a level outside the range",
                     "[OtherCtrl1]\nId=40\nName=Bass\nIndex=1\nKind=Level\nValue1=9\n\n",
                     {"log RestoreState: Value1=9 of Bass is outside -4..4, not restored"}},
        MismatchCase{"equal values: no write",
                     "[OtherCtrl0]\nId=12\nName=Input Source\nIndex=0\nKind=Choice\nValue1=CD\nValue2=Mic\n\n",
                     {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(OtherSnapshotTest, ALampIsTheCardsAndIsNeitherSavedNorRestored)
{
    // The section fits the lamp in id, name and kind, and its False differs from the 1 held, so
    // only the kind can keep it from being restored.
    OtherControlList controls = {Jack()};
    const Calls calls = Restore("[OtherCtrl0]\nId=31\nName=Line Jack\nIndex=0\nKind=Lamp\nValue1=False\n\n", controls);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(controls[0].values, (std::vector<int32_t>{1}));
    IniFile ini(PathOf());
    // Counted beforehand because the file already holds a section; the save must leave the total
    // as it is.
    const std::size_t sections = ini.SectionCount();
    SaveOtherState(ini, controls);
    EXPECT_EQ(ini.SectionCount(), sections);
}

}  // namespace
