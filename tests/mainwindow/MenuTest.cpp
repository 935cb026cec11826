// The pop-up menu, the view options, the strip colour and window moves.

#include "MainWindowFixture.h"

#include "settings/FileAccess.h"

#include "ui/MainMenu.h"

#include "platform/Colors.h"
#include "platform/System.h"
#include "settings/IniFile.h"
#include "ui/VantorCtrlUnit.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using uniaud::Call;

TEST_F(MainWindowTest, MenuHoldsTheCommandsInOrder)
{
    Start();
    std::vector<std::string> captions;
    // A separator is written as "-", so its place in the menu is compared along with the captions.
    for (const QAction* action : form1->PopupMenu1()->actions())
        captions.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"About Korbello", "Show debug window", "Hide unused controls", "Master mode",
                                                  "Stack vertically", "Reverse sort", "Show all volumes",
                                                  "Show capture channels", "Show switches and choices", "Show values in dB",
                                                  "Show tray icon", "Rebuild form", "Sound card", "-", "Close"}));
}

// One menu option: the key it is stored under, the handler that flips it, and a way to read the
// flag back from the window. rebuilds tells whether the handler is expected to read the card's
// controls again.
struct OptionCase {
    const char* key;
    void (TForm1::*command)();
    const char* caption;  // of the menu item
    bool (*flag)(const TForm1&);
    bool rebuilds;
};

// GoogleTest finds this overload by the argument's type and prints the key in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.key;
}


class OptionCommandTest : public MainWindowTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionCommandTest, FlipsChecksRebuildsAsNeededAndStores)
{
    const OptionCase& c = GetParam();
    AddTypicalCard();
    Start();
    const bool before = c.flag(*form1);
    const TVantorControl* firstStrip = form1->Panel().Strips().front();
    // Start has already read the controls, so the record is emptied here; what it holds later
    // comes from the command alone.
    card->calls.clear();

    (form1.get()->*c.command)();

    EXPECT_EQ(c.flag(*form1), !before);
    EXPECT_EQ(MenuItem(c.caption)->isChecked(), !before);
    EXPECT_EQ(!card->CallsOf(Call::GetControlInfo).empty(), c.rebuilds) << "a rebuild reads the controls afresh";
    // Without a rebuild the first strip must still be the same object. The opposite is not checked
    // by address, since a new strip could be allocated where the old one was; the recorded
    // GetControlInfo calls decide that case.
    if (!c.rebuilds) {
        EXPECT_EQ(form1->Panel().Strips().front(), firstStrip);
    }
    IniFile ini(SettingsFileName);
    // The old value is the default, so a key that was never written fails the test just as a wrong
    // value does.
    EXPECT_EQ(ini.ReadBool("OPTIONS", c.key, before), !before);
}

// The key doubles as the test's name suffix, so it must be unique and made of characters
// GoogleTest allows in names. The lambdas capture nothing, which lets them convert to the plain
// function pointer in OptionCase.
INSTANTIATE_TEST_SUITE_P(
    Menu, OptionCommandTest,
    ::testing::Values(
        OptionCase{"MASTERMODE", &TForm1::MenuItem1OnClick, "Master mode",
                   [](const TForm1& f) { return f.Mixer().MasterMode(); }, false},
        OptionCase{"STACKVERTICAL", &TForm1::VerticalMIOnClick, "Stack vertically",
                   [](const TForm1& f) { return f.Panel().Order().stackVertical; }, true},
        OptionCase{"SORTREVERSED", &TForm1::ReverseSortMIOnClick, "Reverse sort",
                   [](const TForm1& f) { return f.Panel().Order().sortReversed; }, true},
        OptionCase{"HIDEUNUSEDCTRLS", &TForm1::HideUnusedCtrlsMIOnClick, "Hide unused controls",
                   [](const TForm1& f) { return f.Panel().Order().hideUnusedCtrls; }, true},
        OptionCase{"ALLVOLUMES", &TForm1::AllVolumesMIOnClick, "Show all volumes",
                   [](const TForm1& f) { return f.Mixer().Kinds().allVolumes; }, true},
        OptionCase{"CAPTURE", &TForm1::CaptureMIOnClick, "Show capture channels",
                   [](const TForm1& f) { return f.Mixer().Kinds().capture; }, true}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(MainWindowTest, StackVerticallyRebuildsInTheOtherArrangement)
{
    AddTypicalCard();
    Start();
    // The strips start out stacked, so a single click turns stacking off.
    form1->VerticalMIOnClick();
    ASSERT_EQ(form1->Panel().Strips().size(), 4u);
    for (const TVantorControl* strip : form1->Panel().Strips()) {
        EXPECT_FALSE(strip->StackVertical());
        EXPECT_EQ(strip->height(), 280);
    }
    // The three stereo strips (Master, PCM, Headphone) take 72 each and the mono Line strip 48, so
    // 216 + 48 = 264.
    EXPECT_EQ(form1->Panel().Widget()->width(), 3 * 72 + 48);
}

TEST_F(MainWindowTest, HideUnusedAppliesTheExtentOfTheHiddenMode)
{
    // The two modes keep separate heights: UHEIGHT applies while unused controls are shown, HEIGHT
    // while they are hidden. With UHEIGHT at -1 the window takes 216, which is 72 for each of the
    // three channels; after the click it takes the stored 50.
    WriteSettings("[FORM1]\nHEIGHT=50\nUHEIGHT=-1\n");
    AddChannels(3, true, true);
    Start();
    EXPECT_EQ(form1->ClientHeight(), 216);
    form1->HideUnusedCtrlsMIOnClick();
    EXPECT_EQ(form1->ClientHeight(), 50);
}

TEST_F(MainWindowTest, RebuildTwiceGivesTheSameWindowWithFreshValues)
{
    AddTypicalCard();
    Start();
    // Index 5 is the Line volume, set to 10 by AddTypicalCard. The value changes behind the
    // window's back, so 17 can reach the strip only by reading the card again.
    card->controls[5].values = {17};
    form1->RebuildFormPupMIOnClick();
    // The size is taken after the first rebuild, so the comparison shows that a further rebuild
    // neither grows nor shrinks the window.
    const QSize size = form1->size();
    form1->RebuildFormPupMIOnClick();
    EXPECT_EQ(form1->size(), size);
    ASSERT_EQ(form1->Panel().Strips().size(), 4u);
    EXPECT_EQ(Strip("Line Playback Volume")->LeftPos(), 17);
}

TEST_F(MainWindowTest, DebugWindowCheckMarkFollowsItsRealVisibility)
{
    Start();
    // The handler is called directly rather than through the action, so the check mark that a real
    // click would flip is set by hand.
    form1->Menu().ShowDBGMI->setChecked(true);
    form1->ShowDBGMIOnClick();
    EXPECT_TRUE(form2->isVisible());

    form2->close();  // by its frame
    EXPECT_FALSE(form2->isVisible());
    // Closing by the frame bypasses the menu handler; the mark is brought up to date when the menu
    // is about to open.
    form1->PopupMenu1OnPopup();
    EXPECT_FALSE(form1->Menu().ShowDBGMI->isChecked());
}

TEST_F(MainWindowTest, AColourGivenToOneStripRecoloursAllAfterThePostedRebuild)
{
    AddTypicalCard();
    Start();
    TVantorControl* strip = form1->Panel().Strips()[1];
    strip->ApplyUserColor(0x00336699u);

    // The rebuild waits until the strip's event has returned.
    EXPECT_EQ(form1->Panel().Strips()[1], strip);
    // Colour and stored setting change at once; the strips follow when the posted rebuild runs in
    // processEvents.
    EXPECT_EQ(form1->Panel().Color(), 0x00336699u);
    EXPECT_EQ(IniFile(SettingsFileName).ReadString("OPTIONS", "BACKGROUND", ""), "$00336699");

    QCoreApplication::processEvents();
    ASSERT_EQ(form1->Panel().Strips().size(), 4u);
    for (const TVantorControl* rebuilt : form1->Panel().Strips())
        EXPECT_EQ(rebuilt->Color(), 0x00336699u);

    // The first window is destroyed before a second one is built on a fresh store, so the colour
    // can reach the new window only through the file.
    Stop();
    SettingsStore store(SettingsFileName, FileAccess::Disk());
    TForm1 next(store);
    EXPECT_EQ(next.Panel().Color(), 0x00336699u);
}

TEST_F(MainWindowTest, MovesWithinTheScreenAreStored)
{
    Start();
    form1->SetLeft(40);
    form1->SetTop(60);
    QCoreApplication::processEvents();
    // The position is written when the interval ends, so this must come before the file is read.
    EndGeometryInterval();
    {
        IniFile ini(SettingsFileName);
        EXPECT_EQ(ini.ReadInteger("FORM1", "POSX", -1), 40);
        EXPECT_EQ(ini.ReadInteger("FORM1", "POSY", -1), 60);
    }
    form1->SetLeft(-30);
    QCoreApplication::processEvents();
    EndGeometryInterval();
    IniFile ini(SettingsFileName);
    // The move to -30 leaves the screen and is not stored: POSX keeps the 40 of the earlier move.
    EXPECT_EQ(ini.ReadInteger("FORM1", "POSX", -1), 40);
}

TEST_F(MainWindowTest, CloseEndsTheProgramLikeTheFrame)
{
    AddTypicalCard();
    Start();
    form1->CloseMIOnClick();
    EXPECT_FALSE(form1->isVisible());
    // The files are read after Stop, so anything written while the windows are destroyed counts
    // too.
    Stop();
    EXPECT_NE(ReadBytes("KorbelloDebug.txt").find("Normal program end: "), std::string::npos);
    EXPECT_NE(ReadBytes("Korbello.ini").find("[VolumeCtrl3]"), std::string::npos);
}

// A key press with its modifiers, and whether it should open the menu.
struct MenuKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opens;
};

void PrintTo(const MenuKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MenuKeyTest : public MainWindowTest, public ::testing::WithParamInterface<MenuKeyCase> {};

// Shift+F10 opens the menu as the Menu key does, from whichever control has
// the focus, and at that control; other keys near it do not.
TEST_P(MenuKeyTest, OpensTheMenuAtTheFocusedControl)
{
    AddTypicalCard();
    Start();
    form1->activateWindow();
    // Keyboard focus needs an active window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // Two different kinds of control in the same strip are tried, a track bar and ActiveEb.
    for (QWidget* control : {static_cast<QWidget*>(Strip("Master Playback Volume")->TrackBarLeft()),
                             static_cast<QWidget*>(Strip("Master Playback Volume")->ActiveEb())}) {
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, GetParam().key, GetParam().modifiers);
        QMenu* menu = form1->PopupMenu1();
        // The wait ends as soon as the menu shows, so 2000 ms is just an upper limit. A key that
        // must not open it uses up the full 200 ms, hence the shorter time.
        EXPECT_EQ(QTest::qWaitFor([&] { return menu->isVisible(); }, GetParam().opens ? 2000 : 200), GetParam().opens)
            << control->objectName().toStdString();
        if (GetParam().opens) {
            EXPECT_EQ(menu->pos(), control->mapToGlobal(control->rect().center())) << control->objectName().toStdString();
        }
        // The menu is closed again so that the next control does not find it already visible.
        menu->hide();
    }
}

// The cases around Shift+F10 each differ in one respect: no modifier, an extra Control, or the
// neighbouring key F9.
INSTANTIATE_TEST_SUITE_P(Keys, MenuKeyTest,
                         ::testing::Values(MenuKeyCase{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier, true},
                                           MenuKeyCase{"F10", Qt::Key_F10, Qt::NoModifier, false},
                                           MenuKeyCase{"ControlShiftF10", Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
                                           MenuKeyCase{"ShiftF9", Qt::Key_F9, Qt::ShiftModifier, false}),
                         [](const auto& info) { return std::string(info.param.name); });
