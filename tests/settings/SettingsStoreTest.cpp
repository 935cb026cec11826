/*
 * Drives a SettingsStore on a real file in a temporary directory, with CountingFiles counting its
 * reads and writes. Changes are made in memory through Values() and reach the file only at Save().
 * In between, tests rewrite the file as another program would, or make the write fail, and then
 * compare its bytes.
 */
#include "CountingFiles.h"
#include "TempDir.h"

#include "settings/SettingsStore.h"

#include <memory>
#include <string>

namespace {

class SettingsStoreTest : public TempDirTest {
protected:
    // GoogleTest builds a new fixture for each test, so the counts start afresh.
    CountingFiles files;
};

TEST_F(SettingsStoreTest, IsReadOnceAndWrittenOnlyWhenAValueChanges)
{
    WriteBytes("[FORM1]\nPOSX=5\nPOSY=6\n\n");
    SettingsStore store(PathOf(), files);
    std::string error;
    struct Step {
        const char* what;
        int posx;
        int writes;
    };
    // The write counts are running totals. The last step returns to 5 and still writes, because
    // the file holds 8 by then.
    const Step steps[] = {
        {"the value the file holds", 5, 0},
        {"a new value", 7, 1},
        {"the same value again", 7, 1},
        {"another value", 8, 2},
        {"back to the first", 5, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(store.Values().ReadInteger("FORM1", "POSY", 0), 6);
        store.Values().WriteInteger("FORM1", "POSX", step.posx);
        ASSERT_TRUE(store.Save(&error)) << error;
        EXPECT_EQ(files.writes, step.writes);
        EXPECT_EQ(ReadBytes(), "[FORM1]\nPOSX=" + std::to_string(step.posx) + "\nPOSY=6\n\n");
    }
    EXPECT_EQ(files.reads, 1) << "its own writes are not read back";
}

TEST_F(SettingsStoreTest, AnotherProgramsEditIsReadAgainAndKeptUnderTheChangesNotYetSaved)
{
    WriteBytes("[FORM1]\nPOSX=5\n\n");
    SettingsStore store(PathOf(), files);
    store.Values().WriteInteger("FORM1", "POSY", 9);  // not saved yet
    // POSY=1 collides with the unsaved 9, which wins; POSX=40 has no rival and is taken over.
    WriteBytes("; edited\n[FORM1]\nPOSX=40\nPOSY=1\n[OPTIONS]\nMASTERMODE=False\n");

    EXPECT_EQ(store.Values().ReadInteger("FORM1", "POSX", 0), 40);
    EXPECT_EQ(store.Values().ReadInteger("FORM1", "POSY", 0), 9);
    EXPECT_FALSE(store.Values().ReadBool("OPTIONS", "MASTERMODE", true));
    EXPECT_EQ(files.reads, 2);
    std::string error;
    ASSERT_TRUE(store.Save(&error)) << error;
    EXPECT_EQ(ReadBytes(), "[FORM1]\nPOSX=40\nPOSY=9\n\n[OPTIONS]\nMASTERMODE=False\n\n");
}

TEST_F(SettingsStoreTest, AnEditBetweenAChangeAndItsSaveIsKept)
{
    WriteBytes("[FORM1]\nPOSX=5\n\n");
    SettingsStore store(PathOf(), files);
    store.Values().WriteInteger("FORM1", "POSX", 6);
    // The store's copy has no GONE, so this leaves no change to carry over to the edited file.
    store.Values().DeleteKey("FORM1", "GONE");
    WriteBytes("[FORM1]\nPOSX=5\nGONE=1\n\n[VolumeCtrl0]\nVolId=3\n\n");
    std::string error;
    ASSERT_TRUE(store.Save(&error)) << error;
    EXPECT_EQ(ReadBytes(), "[FORM1]\nPOSX=6\nGONE=1\n\n[VolumeCtrl0]\nVolId=3\n\n")
        << "a removal that removed nothing here removes nothing there";
}

TEST_F(SettingsStoreTest, AFailedSaveKeepsItsChangesForTheNextSave)
{
    SettingsStore store(PathOf(), files);
    files.failWrites = true;
    store.Values().WriteInteger("FORM1", "POSX", 7);
    std::string error;
    EXPECT_FALSE(store.Save(&error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_TRUE(store.Unsaved());

    files.failWrites = false;
    // POSX is not set again, so its 7 can only come from the changes kept after the failure.
    store.Values().WriteInteger("FORM1", "POSY", 8);
    ASSERT_TRUE(store.Save(&error)) << error;
    EXPECT_FALSE(store.Unsaved());
    EXPECT_EQ(ReadBytes(), "[FORM1]\nPOSX=7\nPOSY=8\n\n");
    // The failed attempt counts too.
    EXPECT_EQ(files.writes, 2);
}

}  // namespace
