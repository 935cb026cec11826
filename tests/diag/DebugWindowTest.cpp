/*
 * Drives the debug window through its public methods, menu items and simulated input, then checks
 * the log view, the saved log file and the stored window place. Each test builds its own form on
 * the fixture's settings store, and files are read back from the disk instead of asking the window
 * what it wrote. Tests that need a settings file, or something that blocks it, must set it up
 * before their first call of Store(). Effects that arrive through the event loop are waited for
 * with a time limit.
 */
#include "diag/Unit2.h"

#include "DiskSandbox.h"
#include "TempDir.h"
#include "platform/Application.h"
#include "platform/System.h"
#include "settings/FileAccess.h"
#include "settings/IniFile.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// GoogleTest makes a new fixture for each test, so no store carries over from one to the next. The
// store is a member and the form a local of the test body, so the store outlives the window that
// refers to it.
class DebugWindow : public InTempDir {
protected:
    // The settings store the program would hand the window: made on first
    // use, after the test has written the file.
    SettingsStore& Store()
    {
        if (!store_)
            store_ = std::make_unique<SettingsStore>(SettingsFileName, FileAccess::Disk());
        return *store_;
    }

    std::vector<std::string> MemoLines(const TForm2& form)
    {
        std::vector<std::string> lines;
        const QTextDocument& document = *form.Memo1()->document();
        // An empty QTextDocument still holds one block; without this return a view with no lines
        // would be reported as one empty line.
        if (document.isEmpty())
            return lines;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            lines.push_back(block.text().toStdString());
        return lines;
    }

    static void ShowAndWait(TForm2& form)
    {
        form.show();
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on with
        // the failure recorded.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    std::string SavedLog() const { return ReadBytes(DebugLogFileName); }

    static int StoredInteger(const char* key)
    {
        // Opens the file anew on each call, so it sees what has reached the disk. The odd default
        // keeps a missing key apart from the places the tests store.
        return IniFile(SettingsFileName).ReadInteger("FORM2", key, -12345);
    }

private:
    std::unique_ptr<SettingsStore> store_;
};

}  // namespace

TEST_F(DebugWindow, StartsHiddenEmptyAndUnfrozen)
{
    TForm2 form(Store());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Korbello debug window");
    EXPECT_FALSE(form.Freeze());
    EXPECT_TRUE(form.Memo1()->document()->isEmpty());
    EXPECT_FALSE(form.Memo1()->isReadOnly());
    EXPECT_EQ(form.Memo1()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(form.ClientWidth(), 568);
    EXPECT_EQ(form.ClientHeight(), 400);
}

TEST_F(DebugWindow, PopupMenuHoldsItsItemsInOrder)
{
    TForm2 form(Store());
    QStringList items;
    for (QAction* action : form.PopupMenu1()->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"Freeze", "-", "Save to file", "-", "Close"}));
    EXPECT_TRUE(form.FreezePupMI()->isCheckable());
}

TEST_F(DebugWindow, PopupGestureOverTheLogOpensTheWindowsMenu)
{
    TForm2 form(Store());
    ShowAndWait(form);
    const QPoint at(20, 20);
    // The event goes to the viewport, the child widget that lies under the mouse in a scroll area,
    // and carries the same point in local and global coordinates.
    QContextMenuEvent gesture(QContextMenuEvent::Mouse, at, form.Memo1()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(form.Memo1()->viewport(), &gesture);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.PopupMenu1()->isVisible(); }, 2000));
    EXPECT_EQ(form.PopupMenu1()->activeAction(), nullptr) << "opened by the mouse, no item is chosen";
    form.PopupMenu1()->hide();
}

TEST_F(DebugWindow, ShiftF10InTheLogOpensTheWindowsMenu)
{
    TForm2 form(Store());
    ShowAndWait(form);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Memo1()->setFocus();
    QTest::keyClick(form.Memo1(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.PopupMenu1()->isVisible(); }, 2000));
    // Opened by a key, its first item is ready for Return.
    ASSERT_NE(form.PopupMenu1()->activeAction(), nullptr);
    EXPECT_EQ(form.PopupMenu1()->activeAction()->text(), "Freeze");
    form.PopupMenu1()->hide();
}

TEST_F(DebugWindow, AddLineAppendsInOrderWhileHidden)
{
    TForm2 form(Store());
    form.AddLine("Program start: today");
    form.AddLine("");
    form.AddLine("Number of CPU cores = 4");
    EXPECT_EQ(MemoLines(form), (std::vector<std::string>{"Program start: today", "", "Number of CPU cores = 4"}));
}

TEST_F(DebugWindow, FreezeDropsLinesAndUnfreezingDoesNotBringThemBack)
{
    TForm2 form(Store());
    form.AddLine("before");
    // Triggering a checkable item flips it: the first trigger freezes the log, the second one
    // below releases it.
    form.FreezePupMI()->trigger();
    EXPECT_TRUE(form.Freeze());
    EXPECT_TRUE(form.FreezePupMI()->isChecked());
    form.AddLine("dropped");
    form.FreezePupMI()->trigger();
    EXPECT_FALSE(form.Freeze());
    EXPECT_FALSE(form.FreezePupMI()->isChecked());
    form.AddLine("after");
    EXPECT_EQ(MemoLines(form), (std::vector<std::string>{"before", "after"}));
}

TEST_F(DebugWindow, ViewFollowsNewLinesDownwardsButNotSideways)
{
    TForm2 form(Store());
    auto addLines = [&form](int from) {
        // Every tenth line, from 9 to 99, gets 200 extra characters. The last line added is a long
        // one, so a view that followed the end of the text would also scroll sideways.
        for (int i = from; i < from + 50; ++i)
            form.AddLine("line " + std::to_string(i) + std::string(i % 10 == 9 ? 200 : 0, '='));
    };
    addLines(0);
    ShowAndWait(form);
    // The first 50 lines came before the window was shown; these test that a visible view follows
    // too.
    addLines(50);
    QCoreApplication::processEvents();
    const QScrollBar* down = form.Memo1()->verticalScrollBar();
    const QScrollBar* across = form.Memo1()->horizontalScrollBar();
    EXPECT_GT(down->maximum(), 0);
    EXPECT_EQ(down->value(), down->maximum());
    EXPECT_GT(across->maximum(), 0);
    EXPECT_EQ(across->value(), 0);
}

TEST_F(DebugWindow, LongTextIsCutAt255Characters)
{
    TForm2 form(Store());
    form.AddLine(std::string(300, 'x'));
    // Must stop the test on failure, since the next line indexes the first element.
    ASSERT_EQ(MemoLines(form).size(), 1u);
    EXPECT_EQ(MemoLines(form)[0], std::string(255, 'x'));
}

TEST_F(DebugWindow, SaveLogWritesEveryLineWithCrLf)
{
    TForm2 form(Store());
    form.AddLine("Program start: today");
    form.AddLine("");
    // The literal is split before the "e" because a hex escape takes in all hex digits that follow
    // it, and "e" is one.
    form.AddLine("Gr\xC3\xBC\xC3\x9F" "e");
    form.SaveLog();
    EXPECT_EQ(SavedLog(), "Program start: today\r\n\r\nGr\xC3\xBC\xC3\x9F" "e\r\n");
}

TEST_F(DebugWindow, SaveLogIncludesWhatTheUserTyped)
{
    TForm2 form(Store());
    form.AddLine("logged");
    ShowAndWait(form);
    // Typing goes in at the cursor, so it is moved behind "logged" first; Return then starts a
    // second line.
    form.Memo1()->moveCursor(QTextCursor::End);
    QTest::keyClick(form.Memo1(), Qt::Key_Return);
    QTest::keyClicks(form.Memo1(), "typed by hand");
    form.SaveLog();
    EXPECT_EQ(SavedLog(), "logged\r\ntyped by hand\r\n");
}

TEST_F(DebugWindow, EmptyViewSavesAnEmptyFile)
{
    TForm2 form(Store());
    // Old content longer than the new makes any bytes left behind show up in the comparison.
    WriteBytes("an older, longer log\r\n", DebugLogFileName);
    form.SaveLog();
    EXPECT_EQ(SavedLog(), "");
}

TEST_F(DebugWindow, FailedSaveThrowsNamingTheFileAndKeepsTheView)
{
    TForm2 form(Store());
    form.AddLine("keep me");
    // A directory where the log file should be: no save can replace it.
    ASSERT_TRUE(std::filesystem::create_directory(PathOf(DebugLogFileName)));
    try {
        form.SaveLog();
        FAIL() << "SaveLog reported success";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(DebugLogFileName), std::string::npos) << message;
        // The message must be longer than its fixed beginning, so a reason has to follow the file
        // name.
        EXPECT_GT(message.size(), std::string("Cannot save the debug log to KorbelloDebug.txt: ").size()) << message;
    }
    EXPECT_EQ(MemoLines(form), std::vector<std::string>{"keep me"});
}

// Root too: a mode without write bits is the owner's refusal.
TEST_F(DebugWindow, WriteProtectedLogIsLeftAsItIs)
{
    TForm2 form(Store());
    form.AddLine("new");
    WriteBytes("old\r\n", DebugLogFileName);
    QFile::setPermissions(QString::fromStdString(PathOf(DebugLogFileName)), QFileDevice::ReadOwner);
    EXPECT_THROW(form.SaveLog(), std::runtime_error);
    EXPECT_EQ(SavedLog(), "old\r\n");
}

// One disk condition for the sandbox and its outcome. The result is only the beginning of the
// expected text, since the reason after it may vary.
struct LogDiskCase {
    const char* what;
    SandboxSetup setup;
    std::string result;
    std::string log;  // the log file afterwards
};

// Covers three ways a save can be hindered. On a full disk and with a read-only log it must throw
// and leave the old text; where no temporary file can be made in the directory it writes into the
// log itself and reports that through the hook.
TEST_F(DebugWindow, SaveLogNeverEmptiesTheOldLogAndSaysWhenItWritesInPlace)
{
    const std::string old = "old line\r\n";
    const LogDiskCase cases[] = {
        {"full disk", {.fullDisk = true, .files = {{DebugLogFileName, old}}}, "exception: ", old},
        {"another user's directory", {.directoryOfUser = false, .files = {{DebugLogFileName, old}}},
         "in place: KorbelloDebug.txt: cannot create a temporary file in .", "new line\r\n"},
        {"read-only log", {.files = {{DebugLogFileName, old, 0444}}}, "exception: Cannot save the debug log: ", old},
    };
    TForm2 form(Store());
    form.AddLine("new line");
    std::string told;
    form.SetOnInPlaceWrite([&](const std::string& file, const std::string& reason) { told = file + " " + reason; });
    for (const LogDiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SandboxRun run = RunInSandbox(c.setup, [&] {
            form.SaveLog();
            // The hook stored the file name, a space and the reason; cutting after the first space
            // leaves the reason.
            return told.empty() ? std::string("saved") : "in place: " + told.substr(told.find(' ') + 1);
        });
        if (!run.skipped.empty()) {
            std::printf("[  SKIPPED ] %s: %s\n", c.what, run.skipped.c_str());
            // Goes on to the next case, so a condition this machine cannot provide does not end
            // the whole test.
            continue;
        }
        EXPECT_TRUE(run.result.starts_with(c.result)) << run.result;
        // The listing must hold the log alone, so a leftover temporary file fails the case, as
        // does a changed mode.
        EXPECT_EQ(run.listing, std::vector<std::string>{ListingEntry(DebugLogFileName, c.setup.files[0].mode, c.log)});
    }
}

TEST_F(DebugWindow, SaveMenuItemFailureReachesTheExceptionHandler)
{
    std::vector<std::string> caught;
    TApplication::Instance()->SetOnException(
        [&](QObject*, const std::exception& error, uintptr_t) { caught.push_back(error.what()); });
    TForm2 form(Store());
    ASSERT_TRUE(std::filesystem::create_directory(PathOf(DebugLogFileName)));
    form.SavePuMI()->trigger();
    // The handler refers to the local vector, so it has to be removed before the test ends.
    TApplication::Instance()->SetOnException(nullptr);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_NE(caught[0].find(DebugLogFileName), std::string::npos);
}

TEST_F(DebugWindow, SaveMenuItemWritesTheFile)
{
    TForm2 form(Store());
    form.AddLine("saved from the menu");
    form.SavePuMI()->trigger();
    EXPECT_EQ(SavedLog(), "saved from the menu\r\n");
}

// Both ways of closing, the window's own and the menu item, must only hide it: the form is shown
// again after the first and still takes lines after the second.
TEST_F(DebugWindow, CloseHidesAndTheWindowLivesOn)
{
    TForm2 form(Store());
    ShowAndWait(form);
    form.close();
    EXPECT_FALSE(form.isVisible());
    ShowAndWait(form);
    form.ClosePupMI()->trigger();
    EXPECT_FALSE(form.isVisible());
    form.AddLine("still logging");
    EXPECT_EQ(MemoLines(form), std::vector<std::string>{"still logging"});
}

TEST_F(DebugWindow, WithoutSettingsItIsCentredFromTheDesignSize)
{
    TForm2 form(Store());
    // The design size is 576x430 with the frame. Bottom counts from the screen's lower edge, so on
    // a screen 1080 high it is (1080 - 430) / 2 = 325.
    const int left = (ScreenWidth() - 576) / 2;
    const int bottom = (ScreenHeight() - 430) / 2;
    EXPECT_EQ(form.Left(), left);
    EXPECT_EQ(form.Bottom(), bottom);
    ShowAndWait(form);
    QCoreApplication::processEvents();
    // Checked again once shown, because the real frame is known only then and must not shift the
    // place.
    EXPECT_EQ(form.Left(), left);
    EXPECT_EQ(form.Bottom(), bottom);
}

TEST_F(DebugWindow, PositionIsReadFromForm2WithPosyFromTheBottom)
{
    WriteBytes("[FORM2]\nPOSX=40\nPOSY=70\n", SettingsFileName);
    TForm2 form(Store());
    ShowAndWait(form);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Left(), 40);
    EXPECT_EQ(form.Bottom(), 70);
    // Top follows from the stored bottom: 1080 - 70 - 430 = 580 for a screen 1080 high and a
    // window 430 high.
    EXPECT_EQ(form.Top(), ScreenHeight() - 70 - form.OuterHeight());
}

TEST_F(DebugWindow, StoredPositionOffTheScreenIsUsedAsItIs)
{
    // The main window would give up such an x for its centred place; here the negative value must
    // come through.
    WriteBytes("[FORM2]\nPOSX=-300\nPOSY=20\n", SettingsFileName);
    TForm2 form(Store());
    EXPECT_EQ(form.Left(), -300);
    EXPECT_EQ(form.Bottom(), 20);
}

TEST_F(DebugWindow, MoveWithinTheScreenIsStored)
{
    TForm2 form(Store());
    ShowAndWait(form);
    form.SetLeft(33);
    form.SetBottom(44);
    // Both keys are polled together, since the two moves may reach the file at different times.
    ASSERT_TRUE(QTest::qWaitFor([] { return StoredInteger("POSX") == 33 && StoredInteger("POSY") == 44; }, 2000))
        << StoredInteger("POSX") << " " << StoredInteger("POSY");
}

TEST_F(DebugWindow, MoveOffTheScreenStoresNothing)
{
    TForm2 form(Store());
    ShowAndWait(form);
    form.SetLeft(50);
    form.SetBottom(60);
    // A good place has to be in the file first, so that the checks at the end can tell it was left
    // alone.
    ASSERT_TRUE(QTest::qWaitFor([] { return StoredInteger("POSX") == 50 && StoredInteger("POSY") == 60; }, 2000));

    form.SetLeft(-20);
    // Nothing is expected to happen, so there is no condition to poll for; the short wait gives a
    // wrong write time to appear.
    QTest::qWait(20);
    // Brings x back onto the screen, so that the next move is off it by the bottom alone.
    form.SetLeft(50);
    form.SetBottom(-10);
    QTest::qWait(20);
    EXPECT_EQ(StoredInteger("POSX"), 50);
    EXPECT_EQ(StoredInteger("POSY"), 60);
}

TEST_F(DebugWindow, SettingsThatCannotBeWrittenGoToTheHook)
{
    // A directory under the settings file's name makes every write fail; it must exist before
    // Store() opens the settings.
    ASSERT_TRUE(std::filesystem::create_directory(PathOf(SettingsFileName)));
    TForm2 form(Store());
    std::vector<std::string> reasons;
    form.SetOnSettingsError([&](const std::string& reason) { reasons.push_back(reason); });
    ShowAndWait(form);
    form.SetLeft(form.Left() + 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reasons.empty(); }, 2000));
    // The emptiness test comes first, so the first element is not touched when no reason arrived.
    EXPECT_FALSE(reasons.empty() || reasons[0].empty());
}
