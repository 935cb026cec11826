/*
 * Checks how the snapshot sections of several cards share one settings file. The card in use has
 * plain sections such as [VolumeCtrl0], and those of other cards are kept under their id, as
 * [PCH.VolumeCtrl0]. SwitchSnapshot puts the old card's sections away and takes the new card's
 * out; PutAwaySnapshot and TakeOutSnapshot are tested as the two halves. Most tests compare the
 * file's text before and after a change, and the last one saves to disk to see a move merged with
 * an edit made by others.
 */
#include "CaseName.h"
#include "TempDir.h"

#include "settings/CardSnapshots.h"
#include "settings/IniFile.h"

#include <ostream>
#include <string>

namespace {

// A file as the program wrote it before it knew of more than one card:
// window, options and the snapshot of the one card it used.
const std::string OneCardFile =
    "[FORM1]\nPOSX=10\nPOSY=20\n\n"
    "[OPTIONS]\nMASTERMODE=True\n\n"
    "[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=40\nChannels=2\nVolValue2=30\n\n"
    "[VolumeCtrl1]\nVolId=3\nVolName=PCM Playback Volume\nVolValue1=200\nChannels=1\n\n";

class CardSnapshotsTest : public TempDirTest {
protected:
    // The file after `change` ran on it.
    template <typename Change>
    std::string Changed(const std::string& text, Change change)
    {
        // Each call starts from a file freshly written and read. The result is the text held in
        // memory; nothing is saved here, so a test passes it on to the next call itself.
        WriteBytes(text);
        IniFile ini(PathOf());
        change(ini);
        return ini.Serialize();
    }
};

TEST_F(CardSnapshotsTest, AFileOfOneCardTravelsToAnotherCardAndBackUnchanged)
{
    // Nothing is kept for USB yet, so the PCH sections only get their prefix and no plain section
    // is left.
    const std::string away = Changed(OneCardFile, [](IniFile& ini) { SwitchSnapshot(ini, "PCH", "USB"); });
    EXPECT_EQ(away,
              "[FORM1]\nPOSX=10\nPOSY=20\n\n"
              "[OPTIONS]\nMASTERMODE=True\n\n"
              "[PCH.VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=40\nChannels=2\nVolValue2=30\n\n"
              "[PCH.VolumeCtrl1]\nVolId=3\nVolName=PCM Playback Volume\nVolValue1=200\nChannels=1\n\n");

    const std::string back = Changed(away, [](IniFile& ini) { SwitchSnapshot(ini, "USB", "PCH"); });
    // Equal to the byte: moved sections go to the end of the file in their old order, and here
    // they were the last ones from the start.
    EXPECT_EQ(back, OneCardFile);
}

TEST_F(CardSnapshotsTest, EachCardGetsItsOwnSectionsBackAfterATripAcrossThree)
{
    const std::string usbSection = "[VolumeCtrl0]\nVolId=9\nVolName=Main Playback Volume\nVolValue1=7\n\n";
    // Three steps in one file: PCH is put away, USB gets values of its own as a first save would
    // write them, then USB is put away for HDMI.
    const std::string withUsb = Changed(OneCardFile, [](IniFile& ini) {
        SwitchSnapshot(ini, "PCH", "USB");
        ini.WriteInteger("VolumeCtrl0", "VolId", 9);
        ini.WriteString("VolumeCtrl0", "VolName", "Main Playback Volume");
        ini.WriteInteger("VolumeCtrl0", "VolValue1", 7);
        SwitchSnapshot(ini, "USB", "HDMI");
    });
    // HDMI was never used: no snapshot sections until its first save.
    EXPECT_EQ(withUsb.find("[VolumeCtrl"), std::string::npos) << withUsb;

    const std::string usbAgain = Changed(withUsb, [](IniFile& ini) { SwitchSnapshot(ini, "HDMI", "USB"); });
    EXPECT_NE(usbAgain.find(usbSection), std::string::npos) << usbAgain;
    // The trip between HDMI and USB must leave the sections of PCH, which takes no part in it,
    // under their prefix.
    EXPECT_NE(usbAgain.find("[PCH.VolumeCtrl1]"), std::string::npos) << usbAgain;

    const std::string pchAgain = Changed(usbAgain, [](IniFile& ini) { SwitchSnapshot(ini, "USB", "PCH"); });
    // The text from [VolumeCtrl0] to the end of the first file, both channels together, must be
    // back in one piece.
    EXPECT_NE(pchAgain.find(OneCardFile.substr(OneCardFile.find("[VolumeCtrl0]"))), std::string::npos) << pchAgain;
    EXPECT_NE(pchAgain.find("[USB.VolumeCtrl0]\nVolId=9\n"), std::string::npos) << pchAgain;
}

struct MoveCase {
    const char* what;
    std::string before;
    std::string after;  // of PutAwaySnapshot(ini, "PCH")
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.what << ": a file of " << c.before.size() << " bytes";
}

// Runs on the fixture's temporary directory, with a file's text before and after as the parameter.
class PutAway : public CardSnapshotsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PutAway, MovesOnlyTheSnapshotSections)
{
    EXPECT_EQ(Changed(GetParam().before, [](IniFile& ini) { PutAwaySnapshot(ini, "PCH"); }), GetParam().after);
}

// A snapshot section is a known name followed by digits alone, in upper or lower case:
// [VolumeCtrl1x] stays and [volumectrl0] moves with its letters kept. Kept sections of the card
// are dropped first, or the old [PCH.VolumeCtrl5] would come back as a channel the card no longer
// has. The id is matched up to its dot, so PCH does not touch [PCH2.VolumeCtrl0]. Moved sections
// go to the end, which is why [OtherCtrl0] comes out after [OtherCtrlX].
INSTANTIATE_TEST_SUITE_P(
    Cases, PutAway,
    ::testing::Values(
        MoveCase{"names that only look like a snapshot section stay",
                 "[VolumeCtrl]\na=1\n\n[VolumeCtrlX]\na=2\n\n[VolumeCtrl1x]\na=3\n\n[MyVolumeCtrl0]\na=4\n\n",
                 "[VolumeCtrl]\na=1\n\n[VolumeCtrlX]\na=2\n\n[VolumeCtrl1x]\na=3\n\n[MyVolumeCtrl0]\na=4\n\n"},
        MoveCase{"a section in other letters is one too",
                 "[volumectrl0]\na=1\n\n",
                 "[PCH.volumectrl0]\na=1\n\n"},
        MoveCase{"what was kept of the card before goes, even where the card now has fewer channels",
                 "[PCH.VolumeCtrl0]\na=old\n\n[PCH.VolumeCtrl5]\na=old\n\n[VolumeCtrl0]\na=new\n\n",
                 "[PCH.VolumeCtrl0]\na=new\n\n"},
        MoveCase{"other cards' sections stay, a longer id with the same start included",
                 "[USB.VolumeCtrl0]\na=1\n\n[PCH2.VolumeCtrl0]\na=2\n\n[VolumeCtrl0]\na=3\n\n",
                 "[USB.VolumeCtrl0]\na=1\n\n[PCH2.VolumeCtrl0]\na=2\n\n[PCH.VolumeCtrl0]\na=3\n\n"},
        MoveCase{"the sections of the controls no channel shows go with the channels'",
                 "[OtherCtrl0]\na=1\n\n[PCH.OtherCtrl3]\na=old\n\n[OtherCtrlX]\na=2\n\n",
                 "[OtherCtrlX]\na=2\n\n[PCH.OtherCtrl0]\na=1\n\n"},
        MoveCase{"a card without snapshot sections keeps its earlier ones",
                 "[OPTIONS]\nCARD=USB\n\n[PCH.VolumeCtrl0]\na=1\n\n",
                 "[OPTIONS]\nCARD=USB\n\n"}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST_F(CardSnapshotsTest, TakingOutACardThatIsKeptInOtherLettersFindsItsSections)
{
    // The id is compared without regard to case, so both "pch" and "Pch" belong to PCH. The stale
    // plain section is replaced, not merged: only a=kept remains in [VolumeCtrl0].
    const std::string out = Changed("[VolumeCtrl0]\na=stale\n\n[pch.VolumeCtrl0]\na=kept\n\n[Pch.VolumeCtrl1]\na=kept1\n\n",
                                    [](IniFile& ini) { TakeOutSnapshot(ini, "PCH"); });
    EXPECT_EQ(out, "[VolumeCtrl0]\na=kept\n\n[VolumeCtrl1]\na=kept1\n\n");
}

TEST_F(CardSnapshotsTest, SwitchingToTheCardInUseChangesNothing)
{
    // "PCH" and "pch" are one card, so the sections must not be put away under a prefix.
    EXPECT_EQ(Changed(OneCardFile, [](IniFile& ini) { SwitchSnapshot(ini, "PCH", "pch"); }), OneCardFile);
}

TEST_F(CardSnapshotsTest, TheChosenCardIsAnOptionThatReadsBackAsWritten)
{
    // Reading the choice from a file without one gives an empty id and must not add a CARD key.
    EXPECT_EQ(Changed(OneCardFile, [](IniFile& ini) { EXPECT_EQ(ReadChosenCard(ini), ""); }), OneCardFile);
    const std::string stored = Changed(OneCardFile, [](IniFile& ini) { StoreChosenCard(ini, "USB"); });
    EXPECT_NE(stored.find("[OPTIONS]\nMASTERMODE=True\nCARD=USB\n"), std::string::npos) << stored;
    // Reads from a new IniFile, so the id has to survive being written out and parsed.
    Changed(stored, [](IniFile& ini) { EXPECT_EQ(ReadChosenCard(ini), "USB"); });
}

// Another program (or the user) edits the file before the move is saved:
// its edit stays, and the move is made again on top of it.
TEST_F(CardSnapshotsTest, AMoveNotYetSavedIsMadeAgainOnAFileChangedMeanwhile)
{
    WriteBytes(OneCardFile);
    IniFile ini(PathOf());
    // The move exists only in `ini` so far; the next write changes the file behind its back.
    SwitchSnapshot(ini, "PCH", "USB");
    WriteBytes(OneCardFile + "[OTHER]\nedited=1\n\n");
    // Save has to repeat the move on the new content; writing its own text would lose [OTHER], and
    // taking the file's would lose the move.
    ASSERT_TRUE(ini.Save());
    const std::string saved = ReadBytes();
    EXPECT_NE(saved.find("[OTHER]\nedited=1\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[PCH.VolumeCtrl1]\nVolId=3\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("[VolumeCtrl"), std::string::npos) << saved;

    SwitchSnapshot(ini, "USB", "PCH");
    // Here a value follows the move, so the order matters when both are repeated: VolValue1=41 has
    // to land in the section that came back from PCH, beside its VolId and VolName, and not be
    // overwritten by the kept 40.
    ini.WriteInteger("VolumeCtrl0", "VolValue1", 41);
    WriteBytes(saved + "[OTHER2]\nedited=2\n\n");
    ASSERT_TRUE(ini.Save());
    const std::string back = ReadBytes();
    EXPECT_NE(back.find("[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=41\n"), std::string::npos)
        << back;
    // The move back must leave no second copy under the prefix.
    EXPECT_EQ(back.find("[PCH.VolumeCtrl"), std::string::npos) << back;
    EXPECT_NE(back.find("[OTHER2]"), std::string::npos) << back;
}

}  // namespace
