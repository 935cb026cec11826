// What the main window reads from and writes to Korbello.ini.

#include "CountingFiles.h"
#include "DiskSandbox.h"
#include "MainWindowFixture.h"

#include "platform/Notification.h"
#include "ui/MainMenu.h"

#include "platform/System.h"
#include "settings/IniFile.h"
#include "settings/FileAccess.h"
#include "settings/SettingsStore.h"
#include "ui/SettingsBinding.h"
#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using uniaud::Call;

// Checks the settings file from both ends: a file written beforehand must give the window its
// place, options, colours and channel values, and a run must leave the right keys behind. Most
// tests go through Start and Stop, where Stop saves the snapshot of the card that the next Start
// puts back; some build a window on a store of their own. Window moves are held back until an
// interval ends, so tests that look at them call EndGeometryInterval first. The later tests make
// the file unwritable or unreadable, or count the reads and writes through a store on
// CountingFiles.
TEST_F(MainWindowTest, WithoutSettingsTheWindowStartsCentredWithTheDefaults)
{
    SettingsStore store(SettingsFileName, FileAccess::Disk());
    TForm1 window(store);
    EXPECT_EQ(window.Left(), (ScreenWidth() - window.OuterWidth()) / 2);
    EXPECT_EQ(window.Top(), (ScreenHeight() - window.OuterHeight()) / 2);
    EXPECT_FALSE(window.Panel().Order().sortReversed);
    EXPECT_FALSE(window.Panel().Order().hideUnusedCtrls);
    EXPECT_TRUE(window.Panel().Order().stackVertical);
    EXPECT_TRUE(window.Mixer().MasterMode());
    EXPECT_EQ(window.Settings().StoredHeight(), -1);
    EXPECT_EQ(window.Settings().StoredWidth(), -1);
    EXPECT_EQ(window.Panel().Color(), 0x8000001Au);
    EXPECT_TRUE(window.Mixer().MasterMode() && MenuItem("Master mode", &window)->isChecked());
    EXPECT_TRUE(MenuItem("Stack vertically", &window)->isChecked());
    EXPECT_FALSE(window.Menu().ShowDBGMI->isChecked());
}

TEST_F(MainWindowTest, StoredPositionIsKeptOnScreenAndRecentredOffIt)
{
    struct Case {
        int left;
        int top;
        bool kept;
    };
    // Both ends of the range count as on screen: a left edge at exactly the screen's width is
    // kept, one pixel more is not, and -1 is already off. One bad coordinate centres the window
    // both ways, so -5,100 loses its valid 100 too.
    const Case cases[] = {
        {100, 120, true},
        {ScreenWidth(), 100, true},
        {-5, 100, false},
        {-20, 20, false},
        {100, -1, false},
        {100, ScreenHeight() + 1, false},
        {ScreenWidth() + 1, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        WriteSettings("[FORM1]\nPOSX=" + std::to_string(c.left) + "\nPOSY=" + std::to_string(c.top) + "\n");
        SettingsStore store(SettingsFileName, FileAccess::Disk());
        TForm1 window(store);
        EXPECT_EQ(window.Left(), c.kept ? c.left : (ScreenWidth() - window.OuterWidth()) / 2);
        EXPECT_EQ(window.Top(), c.kept ? c.top : (ScreenHeight() - window.OuterHeight()) / 2);
    }
}

TEST_F(MainWindowTest, OptionsAndColourAreReadAsStored)
{
    struct Case {
        std::string options;
        bool masterMode;
        bool stackVertical;
        uint32_t colour;
    };
    // Only a spelling of "false", in either case, turns an option off: "0" and "yes" leave the
    // default, True. A colour is decimal, or hexadecimal after "$". Empty text, "abc" and a number
    // beyond 32 bits, such as $1234567890, all give the default colour.
    const Case cases[] = {
        {"MASTERMODE=false\nSTACKVERTICAL=FALSE\nBACKGROUND=$00FF0000", false, false, 0x00FF0000u},
        {"MASTERMODE=0\nBACKGROUND=255", true, true, 255u},
        {"MASTERMODE=yes\nBACKGROUND=abc", true, true, 0x8000001Au},
        {"BACKGROUND=", true, true, 0x8000001Au},
        {"BACKGROUND=$8000000F", true, true, 0x8000000Fu},
        {"BACKGROUND=$1234567890", true, true, 0x8000001Au},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        WriteSettings("[OPTIONS]\n" + c.options + "\n");
        SettingsStore store(SettingsFileName, FileAccess::Disk());
        TForm1 window(store);
        EXPECT_EQ(window.Mixer().MasterMode(), c.masterMode);
        EXPECT_EQ(window.Panel().Order().stackVertical, c.stackVertical);
        EXPECT_EQ(window.Panel().Color(), c.colour);
    }
}

TEST_F(MainWindowTest, EachResizeStoresTheExtentOfTheCurrentModes)
{
    struct Case {
        bool stackVertical;
        bool hideUnused;
        const char* key;
    };
    // The four pairs of modes have a key each: stacking picks height or width, and the U is there
    // when unused controls are not hidden.
    for (const Case& c : {Case{true, false, "UHEIGHT"}, Case{true, true, "HEIGHT"}, Case{false, false, "UWIDTH"},
                          Case{false, true, "WIDTH"}}) {
        SCOPED_TRACE(c.key);
        WriteSettings(std::string("[OPTIONS]\nSTACKVERTICAL=") + (c.stackVertical ? "True" : "False") +
                      "\nHIDEUNUSEDCTRLS=" + (c.hideUnused ? "True" : "False") + "\n");
        // The card is kept from one case to the next. Without the clearing, the second case would
        // have six channels and the third nine.
        card->controls.clear();
        AddChannels(3, true, true);
        Start();
        EndGeometryInterval();
        const int extent = c.stackVertical ? form1->ClientHeight() : form1->ClientWidth();
        IniFile ini(SettingsFileName);
        // -2 is a fallback no stored extent can equal, and it differs from the -1 the window
        // itself gives for an extent that is not stored. Getting -2 back therefore means that the
        // key is missing.
        EXPECT_EQ(ini.ReadInteger("FORM1", c.key, -2), extent);
        for (const char* other : {"UHEIGHT", "HEIGHT", "UWIDTH", "WIDTH"}) {
            if (std::string(other) != c.key) {
                EXPECT_EQ(ini.ReadInteger("FORM1", other, -2), -2) << other;
            }
        }
        Stop();
        // Only after Stop, which saves the file once more. A file left behind would carry this
        // case's key into the next, where it has to be absent.
        QFile::remove("Korbello.ini");
    }
}

TEST_F(MainWindowTest, TheEndSavesEveryChannelAndTheNextStartRestoresIt)
{
    AddTypicalCard();
    Start();
    EXPECT_TRUE(card->CallsOf(Call::PutValue).size() > 0);
    // Set behind the window's back and with no pass before Stop, so 33 and 44 can reach the file
    // only if the end reads the card and does not save what the strips show.
    card->controls[0].values = {33, 44};  // the card as it is at the end
    Stop();

    IniFile saved(SettingsFileName);
    EXPECT_EQ(saved.ReadString("VolumeCtrl0", "VolName", ""), "Master Playback Volume");
    EXPECT_EQ(saved.ReadInteger("VolumeCtrl0", "VolValue1", 0), 33);
    EXPECT_EQ(saved.ReadInteger("VolumeCtrl0", "VolValue2", 0), 44);
    EXPECT_EQ(saved.ReadString("VolumeCtrl3", "VolName", ""), "Line Playback Volume");

    // The next start meets other volumes and a switch turned off. The saved 33, 44 and "on" must
    // win, on the card as well as in the strip.
    card->controls[0].values = {1, 2};
    card->controls[1].values = {0, 0};
    card->calls.clear();
    Start();
    EXPECT_EQ(card->ValueOf(1, 0), 33);
    EXPECT_EQ(card->ValueOf(1, 1), 44);
    EXPECT_EQ(card->ValueOf(2, 0), 1);
    EXPECT_EQ(Strip("Master Playback Volume")->LeftPos(), 33);
    EXPECT_TRUE(Strip("Master Playback Volume")->Active());
    EXPECT_TRUE(questions.empty());
}

// PCM's control does not answer, a first run included: every other channel
// is saved, and put back at the next start, answering or not.
TEST_F(MainWindowTest, AControlThatCannotBeReadKeepsOnlyItsOwnChannelFromTheSnapshot)
{
    AddTypicalCard();
    // Numid 3 is PCM's volume. Both its description and its value fail, so the channel cannot even
    // be built, at the start or when the end takes its snapshot.
    card->Fail(Call::GetControlInfo, -EIO, 3);
    card->Fail(Call::GetControlValue, -EIO, 3);
    Start();
    card->controls[0].values = {33, 44};
    card->controls[5].values = {12};
    Stop();
    EXPECT_NE(ReadBytes("KorbelloDebug.txt")
                  .find("\r\nSaveState: 1 of 8 controls could not be read; 3 of 3 channels saved in their own "
                        "sections, every other section kept\r\n"),
              std::string::npos);
    {
        IniFile saved(SettingsFileName);
        EXPECT_EQ(saved.ReadInteger("VolumeCtrl0", "VolValue2", 0), 44);
        // Line is in VolumeCtrl2 here, but in VolumeCtrl3 when PCM answers: the sections are
        // numbered over the channels that were saved, without a gap for the missing one.
        EXPECT_EQ(saved.ReadString("VolumeCtrl2", "VolName", ""), "Line Playback Volume");
    }

    // The first round ends by saving again with PCM still failing, so the second also shows that
    // 44 and 12 outlive a repeated save.
    for (bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "PCM answers" : "PCM still fails");
        if (answers)
            card->ClearFailures();
        // Other values than the saved ones before each start, so that 44 and 12 can only come from
        // the file.
        card->controls[0].values = {1, 2};
        card->controls[5].values = {3};
        Start();
        EXPECT_EQ(card->ValueOf(1, 1), 44);
        EXPECT_EQ(card->ValueOf(6, 0), 12);
        Stop();
    }
}

TEST_F(MainWindowTest, AnInconsistentSnapshotWarnsOnceAndAppliesNothing)
{
    // The record says one channel where the card's master has two. The saved 5 is then not
    // applied, and the strip keeps the card's 60.
    WriteSettings("[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=5\nChannels=1\n"
                  "HasSwitch=True\nSwId=2\n");
    AddTypicalCard();
    Start();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "RestoreState: Inconsistent restore data. Ignore & continue?");
    EXPECT_EQ(Strip("Master Playback Volume")->LeftPos(), 60);
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenLosesOnlyThatWrite)
{
    AddTypicalCard();
    Start();
    const QString gone = QDir::currentPath();
    ASSERT_TRUE(QDir(gone).removeRecursively());

    form1->MenuItem1OnClick();
    // The option is changed in the window first and written after, so a failed write does not turn
    // it back.
    EXPECT_FALSE(form1->Mixer().MasterMode()) << "the option holds for the run";
    bool reported = false;
    for (const std::string& line : LogLines())
        reported = reported || line.rfind("Settings not saved: ", 0) == 0;
    EXPECT_TRUE(reported);
    Stop();
    // The directory comes back only after Stop, so that the save at the end fails as well.
    QDir().mkpath(gone);
}

// A settings file that cannot be written (here its directory is gone) is
// told once a run on the terminal and in the window, without a question;
// the end tells it once more.
TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenIsToldOnceARunAndAtTheEnd)
{
    std::vector<NotificationRequest> notices;
    // The sink holds a reference to the local list, so it is taken out again before the test
    // returns.
    SetNotificationSink([&](const NotificationRequest& notice) { notices.push_back(notice); });
    AddTypicalCard();
    Start();
    const QString gone = QDir::currentPath();
    ASSERT_TRUE(QDir(gone).removeRecursively());

    testing::internal::CaptureStderr();
    form1->MenuItem1OnClick();
    // A second option, and with it a second failed write: still one notice and one line on the
    // terminal, since only the first is told during the run.
    form1->VerticalMIOnClick();
    const std::string during = testing::internal::GetCapturedStderr();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Settings not saved");
    EXPECT_TRUE(notices[0].text.starts_with("Settings not saved: ")) << notices[0].text;
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(form1->isVisible());
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    EXPECT_EQ(lines(during), 1) << during;
    EXPECT_TRUE(during.starts_with("korbello: Settings not saved: ")) << during;

    testing::internal::CaptureStderr();
    Stop();
    const std::string atEnd = testing::internal::GetCapturedStderr();
    EXPECT_NE(atEnd.find("korbello: Settings not saved: "), std::string::npos) << atEnd;
    EXPECT_NE(atEnd.find("(at the end)\n"), std::string::npos) << atEnd;
    // The end speaks on the terminal alone. The count stays at the one notice of the run, with no
    // second one for a window that is closing.
    EXPECT_EQ(notices.size(), 1u);
    SetNotificationSink({});
    QDir().mkpath(gone);
}

// Master (switch on) with a hand-edited HasSwitch=False: the card's switch
// wins, so no pass finds the record and the card at odds.
TEST_F(MainWindowTest, AHandEditedHasSwitchFalseAsksNothing)
{
    WriteSettings("[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=5\nChannels=2\nVolValue2=6\n"
                  "HasSwitch=False\nSwId=2\n");
    AddTypicalCard();
    Start();
    // Several passes, because a record at odds with the card would be noticed by a pass and not by
    // the start alone.
    for (int pass = 0; pass < 5; ++pass)
        form1->Timer1OnTimer();
    EXPECT_TRUE(questions.empty()) << questions.front().text;
    EXPECT_EQ(CountLogged("RC08: SwId:2  HasSwitch:false"), 0);
    // The restored 5 shows that the record was used and not thrown away, which would also have
    // asked nothing.
    EXPECT_EQ(card->ValueOf(1, 0), 5);
    EXPECT_TRUE(Strip("Master Playback Volume")->ActiveEbEnabled());
}

struct HostileDirectoryCase {
    const char* what;
    SandboxSetup setup;
    std::string log;  // the distinct lines about the files, logged during the run
    int inPlaceLines;
};

// Each line once, in the order of first appearance.
std::string Distinct(const std::string& lines)
{
    // Takes the text line by line, each with its newline: "a\nb\na\n" gives "a\nb\n". What follows
    // the last newline is dropped, so a caller has to end every line with one.
    std::string distinct;
    std::size_t start = 0;
    for (std::size_t end = lines.find('\n'); end != std::string::npos; end = lines.find('\n', start)) {
        const std::string line = lines.substr(start, end + 1 - start);
        if (distinct.find(line) == std::string::npos)
            distinct += line;
        start = end + 1;
    }
    return distinct;
}

// The search goes on one character after each find, so overlapping finds count too: "aa" is found
// twice in "aaa". The part must not be empty.
int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A whole run, option change included, as a user that is not root.
TEST_F(MainWindowTest, FilesWrittenInPlaceAreReportedOnceAndWriteProtectedOnesLeftAlone)
{
    const std::string options = "[OPTIONS]\nMASTERMODE=True\n\n";
    const std::string inPlace = "Written in place, without a temporary copy: ";
    const std::string noTemporary = ": cannot create a temporary file in .: Permission denied";
    const std::string ownerNotKept = ": cannot keep the owner and group of the file: Operation not permitted";
    // What the cases turn on: in another user's directory no temporary file can be made, so both
    // files are written in place. In a shared sticky one it can be made, but the new file could
    // not keep its owner. A file without write permission is left alone even where the directory
    // would allow replacing it, and even for root, whom the permission bits do not stop.
    const HostileDirectoryCase cases[] = {
        {"another user's directory",
         {.directoryOfUser = false, .files = {{"Korbello.ini", options}, {"KorbelloDebug.txt", ""}}},
         inPlace + "Korbello.ini" + noTemporary + "\n" + inPlace + "KorbelloDebug.txt" + noTemporary + "\n", 2},
        {"write-protected settings file",
         {.files = {{"Korbello.ini", options, 0444}}},
         "Settings not saved: Korbello.ini: cannot be opened for writing, left as it is: Permission denied\n", 0},
        {"root, write-protected settings file",
         {.asRoot = true, .files = {{"Korbello.ini", options, 0444}}},
         "Settings not saved: Korbello.ini: cannot be opened for writing, left as it is: Permission denied\n", 0},
        {"a shared sticky directory, another user's files that everyone may write",
         {.directoryOfUser = false,
          .directoryMode = 01777,
          .files = {{"Korbello.ini", options, 0666, false}, {"KorbelloDebug.txt", "", 0666, false}}},
         inPlace + "Korbello.ini" + ownerNotKept + "\n" + inPlace + "KorbelloDebug.txt" + ownerNotKept + "\n", 2},
    };
    AddTypicalCard();
    for (const HostileDirectoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SandboxRun run = RunInSandbox(c.setup, [&] {
            Start();
            // Wired up here by hand, and only after Start, because the callback is bound to the
            // form1 that Start creates.
            form2->SetOnInPlaceWrite(std::bind_front(&TForm1::WarnInPlaceWrite, form1.get()));
            form1->MenuItem1OnClick();
            // The main window goes first, so that the lines its last save logs are among those
            // collected. The log window goes only after they have been read, and its end leaves
            // the saved log in the sandbox.
            form1.reset();  // the end: snapshot and log saved
            std::string lines;
            for (const std::string& line : LogLines()) {
                if (line.find("Korbello.ini") != std::string::npos || line.find("KorbelloDebug.txt") != std::string::npos)
                    lines += line + "\n";
            }
            form2.reset();
            return lines;
        });
        if (!run.skipped.empty()) {
            std::printf("[  SKIPPED ] %s: %s\n", c.what, run.skipped.c_str());
            // A case the system cannot set up is printed as skipped, and the others still run.
            continue;
        }
        EXPECT_EQ(Distinct(run.result), c.log);
        // Counted over all lines, since Distinct has dropped the repeats: two in-place lines for
        // two files means one for each.
        EXPECT_EQ(Occurrences(run.result, inPlace), c.inPlaceLines) << "once a run for each file";
        ASSERT_FALSE(run.listing.empty());
        // Mode 0444 marks the cases whose settings file must stay as it was. Elsewhere it must
        // hold both the changed option and the snapshot, so one flag serves for both checks.
        const bool written = c.setup.files[0].mode != 0444;
        EXPECT_EQ(run.listing[0].find("MASTERMODE=False") != std::string::npos, written) << run.listing[0];
        EXPECT_EQ(run.listing[0].find("[VolumeCtrl0]") != std::string::npos, written) << run.listing[0];
        if (written) {
            ASSERT_EQ(run.listing.size(), 2u);
            EXPECT_NE(run.listing[1].find(inPlace + "Korbello.ini"), std::string::npos) << "the saved log";
        }
    }
}

TEST_F(MainWindowTest, UnreadableSettingsGiveTheDefaultsAndAreReported)
{
    ASSERT_TRUE(QDir().mkdir("Korbello.ini"));  // fails to read, also for root
    AddTypicalCard();
    Start();

    EXPECT_TRUE(form1->Mixer().MasterMode());
    EXPECT_TRUE(form1->Panel().Order().stackVertical);
    bool reported = false;
    for (const std::string& line : LogLines())
        reported = reported || line.rfind("Settings not read, defaults used: ", 0) == 0;
    EXPECT_TRUE(reported);
    // The card does not depend on the settings: all four channels have strips, though the file
    // gave nothing.
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);
}

// The windows take the store the test hands them, and with it the counting
// of its reads and writes.
class SettingsWritesTest : public MainWindowTest {
protected:
    CountingFiles files;
    // Has to come before Start, which hands the store to the windows; each call opens a new store
    // that reads the file for itself, while the counts run on in files.
    void OpenCountingStore() { settings = std::make_unique<SettingsStore>(SettingsFileName, files); }
    int StoredPosX() const { return IniFile(PathOf()).ReadInteger("FORM1", "POSX", -1); }
};

TEST_F(SettingsWritesTest, AWindowDraggedAboutWritesItsPlaceOnceAnIntervalAndTheLastPlaceAtTheEnd)
{
    AddTypicalCard();
    OpenCountingStore();
    Start();
    // Ends the interval begun by the start, so that its own write is in the count taken next and
    // not charged to the drag.
    EndGeometryInterval();
    const int atStart = files.writes;

    for (int x = 100; x < 140; ++x) {
        form1->SetLeft(x);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(files.writes, atStart) << "nothing while the interval runs";
    EndGeometryInterval();
    EXPECT_EQ(files.writes, atStart + 1);
    // Forty moves, from 100 to 139, end in one write that holds the last place.
    EXPECT_EQ(StoredPosX(), 139);
    EndGeometryInterval();
    EXPECT_EQ(files.writes, atStart + 1) << "an interval without a move writes nothing";

    for (int x = 200; x < 210; ++x) {
        form1->SetLeft(x);
        QCoreApplication::processEvents();
    }
    form1->MenuItem1OnClick();
    // The moves to 200 and up to 209 were still waiting. The option's write takes the place along,
    // so no write of its own follows for it.
    EXPECT_EQ(files.writes, atStart + 2) << "an option is written at once, with the place";
    EXPECT_EQ(StoredPosX(), 209);
    // One more move left waiting, which Stop has to save without an interval having ended.
    form1->SetLeft(250);
    QCoreApplication::processEvents();
    Stop();
    EXPECT_EQ(files.writes, atStart + 3) << "the end writes the snapshot and the last place together";
    EXPECT_EQ(StoredPosX(), 250);
    // The window works on what the store holds in memory, so none of the three writes reads the
    // file again.
    EXPECT_EQ(files.reads, 1);
}

TEST_F(SettingsWritesTest, TheDebugWindowsMovesAreWrittenOnceAnInterval)
{
    OpenCountingStore();
    Start();
    form2->show();
    QCoreApplication::processEvents();
    EndGeometryInterval();
    const int atStart = files.writes;
    for (int x = 10; x < 30; ++x) {
        form2->SetLeft(x);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(files.writes, atStart);
    EndGeometryInterval();
    EXPECT_EQ(files.writes, atStart + 1);
    // Twenty moves, the last to 29, in one write: the log window keeps to the same interval, under
    // its own section FORM2.
    EXPECT_EQ(IniFile(PathOf()).ReadInteger("FORM2", "POSX", -1), 29);
}

TEST_F(SettingsWritesTest, StartUpWritesTheFileAtMostOnce)
{
    AddTypicalCard();
    struct Run {
        const char* what;
        int writes;
    };
    // The second start finds the place and extent the first one wrote.
    for (const Run& run : {Run{"first start, no file", 1}, Run{"second start", 0}}) {
        SCOPED_TRACE(run.what);
        // Each start is counted from 0, and compared before Stop, whose snapshot is a write of its
        // own. The new store makes the second start read the place and extent from the file and
        // not from memory.
        files.writes = 0;
        OpenCountingStore();
        Start();
        EndGeometryInterval();
        EXPECT_EQ(files.writes, run.writes);
        Stop();
    }
}

// The program hands both windows one store: the file is read once for both,
// and what each writes is kept beside what the other wrote.
TEST_F(SettingsWritesTest, BothWindowsShareTheStoreTheyAreHanded)
{
    WriteSettings("[FORM2]\nPOSX=3\n\n");
    AddTypicalCard();
    OpenCountingStore();
    Start();
    EXPECT_EQ(files.reads, 1);
    form1->MenuItem1OnClick();
    Stop();
    const IniFile ini(PathOf());
    // FORM2's place was only ever in the file. It must still be there after the main window has
    // written its option and snapshot through the shared store.
    EXPECT_EQ(ini.ReadInteger("FORM2", "POSX", -1), 3);
    EXPECT_FALSE(ini.ReadBool("OPTIONS", "MASTERMODE", true));
}

TEST_F(SettingsWritesTest, ALargeFileIsReadOnceForTheWholeRun)
{
    std::string large = "[FORM1]\nPOSX=100\nPOSY=100\n\n";
    // 20000 sections the program does not know, a little over a megabyte. They make a store that
    // reads for every key or move stand out in the count.
    for (int i = 0; i < 20000; ++i)
        large += "[Other" + std::to_string(i) + "]\nKey=" + std::string(40, 'v') + "\n\n";
    WriteSettings(large);
    AddTypicalCard();
    OpenCountingStore();
    Start();
    for (int x = 100; x < 120; ++x) {
        form1->SetLeft(x);
        form2->SetLeft(x);
        QCoreApplication::processEvents();
    }
    EndGeometryInterval();
    // An option is written at once, which puts the whole large file through a write before the one
    // at the end.
    form1->ReverseSortMIOnClick();
    Stop();
    EXPECT_EQ(files.reads, 1);
    EXPECT_EQ(StoredPosX(), 119);
    // The last of the foreign sections stands for the rest: it is still there after the writes, so
    // the file was neither cut short nor reduced to the program's own keys.
    EXPECT_NE(ReadBytes().find("[Other19999]\nKey="), std::string::npos);
}
