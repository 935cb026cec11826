// The window from the keyboard: Tab through the strips in the order the
// screen shows them, and the menu opened by a key, ready for Return.

#include "MainWindowFixture.h"

#include "diag/Unit4.h"
#include "ui/VantorCtrlUnit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSlider>
#include <QTest>

namespace {

enum class Then { Nothing, ReverseSort, Rebuild };

struct TabCase {
    const char* name;
    bool stackVertical;
    bool sortReversed;
    Then then;
    std::vector<std::string> channels;  // as the screen shows them
};

void PrintTo(const TabCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<std::string> InListOrder = {"Master", "PCM", "Headphone", "Line"};
const std::vector<std::string> Reversed = {"Line", "Headphone", "PCM", "Master"};

// The stops of the typical card's strips: Master has all four, PCM no
// switch to press, Headphone all four, Line is mono.
std::vector<std::string> StopsOf(const std::string& channel)
{
    const std::string name = channel + " Playback Volume";
    if (channel == "Line")
        return {name, name + " switch"};
    if (channel == "PCM")
        return {name + " left", name + " right", name + " link"};
    return {name + " left", name + " right", name + " switch", name + " link"};
}

class TabOrderTest : public MainWindowTest, public ::testing::WithParamInterface<TabCase> {};

// From a window with no focus yet, Tab goes through every control once, in
// the screen's order, and starts again at the first.
TEST_P(TabOrderTest, TabFollowsTheScreen)
{
    const TabCase& c = GetParam();
    WriteSettings(std::string("[OPTIONS]\nSTACKVERTICAL=") + (c.stackVertical ? "True" : "False") +
                  "\nSORTREVERSED=" + (c.sortReversed ? "True" : "False") + "\n");
    AddTypicalCard();
    Start();
    if (c.then == Then::ReverseSort)
        form1->ReverseSortMIOnClick();
    else if (c.then == Then::Rebuild)
        form1->RebuildFormPupMIOnClick();
    QCoreApplication::processEvents();
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    if (QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();

    std::vector<std::string> expected;
    for (const std::string& channel : c.channels) {
        for (const std::string& stop : StopsOf(channel))
            expected.push_back(stop);
    }
    std::vector<std::string> visited;
    for (std::size_t i = 0; i <= expected.size(); ++i) {
        QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : form1.get();
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        visited.push_back(now ? now->accessibleName().toStdString() : "(none)");
    }
    expected.push_back(expected.front());
    EXPECT_EQ(visited, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TabOrderTest,
    ::testing::Values(TabCase{"Stacked", true, false, Then::Nothing, InListOrder},
                      TabCase{"StackedReversed", true, true, Then::Nothing, Reversed},
                      TabCase{"StackedThenReverseSort", true, false, Then::ReverseSort, Reversed},
                      TabCase{"SideBySide", false, false, Then::Nothing, InListOrder},
                      TabCase{"SideBySideReversedRebuilt", false, true, Then::Rebuild, Reversed},
                      TabCase{"SideBySideThenReverseSort", false, false, Then::ReverseSort, Reversed}),
    [](const auto& info) { return std::string(info.param.name); });

struct MenuKeyCase {
    const char* name;
    void (*press)(QWidget* focused);
};

void PrintTo(const MenuKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

void PressShiftF10(QWidget* focused)
{
    QTest::keyClick(focused->window()->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
}

// The window system turns the Menu key into a keyboard context-menu
// request to the control with the focus, at its middle.
void PressMenuKey(QWidget* focused)
{
    QContextMenuEvent request(QContextMenuEvent::Keyboard, focused->rect().center(),
                              focused->mapToGlobal(focused->rect().center()));
    QCoreApplication::sendEvent(focused, &request);
}

class MenuFromKeyboardTest : public MainWindowTest, public ::testing::WithParamInterface<MenuKeyCase> {};

// A menu opened by a key has its first item active, so that Return opens
// "About Korbello" at once, as in any menu opened from the keyboard.
TEST_P(MenuFromKeyboardTest, ReturnOpensTheFirstItem)
{
    AddTypicalCard();
    Start();
    TAboutDlg about(nullptr);
    form1->SetAboutDialog(&about);
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    QWidget* control = Strip("Master Playback Volume")->TrackBarLeft();
    control->setFocus(Qt::TabFocusReason);

    GetParam().press(control);
    QMenu* menu = form1->PopupMenu1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), "About Korbello");
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.isVisible(); }, 2000));
    EXPECT_FALSE(menu->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuFromKeyboardTest,
                         ::testing::Values(MenuKeyCase{"ShiftF10", &PressShiftF10},
                                           MenuKeyCase{"MenuKey", &PressMenuKey}),
                         [](const auto& info) { return std::string(info.param.name); });

// A menu opened by the mouse is left with no item active, as ever.
TEST_F(MainWindowTest, MenuOpenedByTheMouseHasNoActiveItem)
{
    AddTypicalCard();
    Start();
    QWidget* control = Strip("Master Playback Volume")->TrackBarLeft();
    QContextMenuEvent click(QContextMenuEvent::Mouse, control->rect().center(),
                            control->mapToGlobal(control->rect().center()));
    QCoreApplication::sendEvent(control, &click);
    QMenu* menu = form1->PopupMenu1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    EXPECT_EQ(menu->activeAction(), nullptr);
    menu->hide();
}

}  // namespace
