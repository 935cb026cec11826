/*
 * Builds the window's pop-up menu and sets its check marks from the settings. Choosing an item
 * runs a handler of the window, and opening the menu first runs PopupMenu1OnPopup. The constructor
 * adds the items in the order they appear, so moving a line moves the item.
 */
#include "ui/MainMenu.h"

#include "platform/Fonts.h"
#include "settings/WindowSettings.h"
#include "ui/SoundCardMenu.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QMenu>

// The window is the menu's Qt parent and deletes it; this struct only keeps plain pointers.
MainMenu::MainMenu(TForm1& window, const CardSession& session) : PopupMenu1(new QMenu(&window))
{
    // The items are the main window's texts in the catalogues.
    auto item = [&](const char* caption, void (TForm1::*handler)(), bool checkable) {
        // QT_TRANSLATE_NOOP at the calls only marks the caption for the catalogues; the lookup
        // happens here, once, when the item is made.
        QAction* action = PopupMenu1->addAction(QCoreApplication::translate("TForm1", caption));
        action->setCheckable(checkable);
        // Qt flips a checkable action before it emits triggered, so the handler already finds the
        // new state in isChecked().
        QObject::connect(action, &QAction::triggered, &window, handler);
        return action;
    };
    AboutMI = item(QT_TRANSLATE_NOOP("TForm1", "About Korbello"), &TForm1::AboutMIOnClick, false);
    ShowDBGMI = item(QT_TRANSLATE_NOOP("TForm1", "Show debug window"), &TForm1::ShowDBGMIOnClick, true);
    HideUnusedCtrlsMI = item(QT_TRANSLATE_NOOP("TForm1", "Hide unused controls"), &TForm1::HideUnusedCtrlsMIOnClick, true);
    //: The window wins: changes made by other programs are undone.
    MenuItem1 = item(QT_TRANSLATE_NOOP("TForm1", "Master mode"), &TForm1::MenuItem1OnClick, true);
    VerticalMI = item(QT_TRANSLATE_NOOP("TForm1", "Stack vertically"), &TForm1::VerticalMIOnClick, true);
    ReverseSortMI = item(QT_TRANSLATE_NOOP("TForm1", "Reverse sort"), &TForm1::ReverseSortMIOnClick, true);
    AllVolumesMI = item(QT_TRANSLATE_NOOP("TForm1", "Show all volumes"), &TForm1::AllVolumesMIOnClick, true);
    CaptureMI = item(QT_TRANSLATE_NOOP("TForm1", "Show capture channels"), &TForm1::CaptureMIOnClick, true);
    OtherControlsMI = item(QT_TRANSLATE_NOOP("TForm1", "Show switches and choices"), &TForm1::OtherControlsMIOnClick, true);
    DbValuesMI = item(QT_TRANSLATE_NOOP("TForm1", "Show values in dB"), &TForm1::DbValuesMIOnClick, true);
    // CreateTray inserts the tray icon's item in front of this one, so it has to exist by then.
    RebuildFormPupMI = item(QT_TRANSLATE_NOOP("TForm1", "Rebuild form"), &TForm1::RebuildFormPupMIOnClick, false);
    SoundCardMI = new SoundCardMenu(PopupMenu1, session, std::bind_front(&TForm1::SoundCardMIOnClick, &window));
    PopupMenu1->addMenu(SoundCardMI);
    PopupMenu1->addSeparator();
    CloseMI = item(QT_TRANSLATE_NOOP("TForm1", "Close"), &TForm1::CloseMIOnClick, false);
    // Without a design font the menu keeps the font it has.
    if (const auto font = DesignFont())
        PopupMenu1->setFont(*font);
    QObject::connect(PopupMenu1, &QMenu::aboutToShow, &window, &TForm1::PopupMenu1OnPopup);
}

// setChecked emits toggled but not triggered, so bringing the marks in line with the settings runs
// none of the handlers.
void MainMenu::CheckOptions(const MainWindowSettings& settings) const
{
    // The debug window's mark comes from no setting: it is cleared on each call.
    ShowDBGMI->setChecked(false);
    ReverseSortMI->setChecked(settings.sortReversed);
    HideUnusedCtrlsMI->setChecked(settings.hideUnusedCtrls);
    VerticalMI->setChecked(settings.stackVertical);
    MenuItem1->setChecked(settings.masterMode);
    AllVolumesMI->setChecked(settings.allVolumes);
    CaptureMI->setChecked(settings.capture);
    OtherControlsMI->setChecked(settings.otherControls);
    DbValuesMI->setChecked(settings.dbValues);
}
