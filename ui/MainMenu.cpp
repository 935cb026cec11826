#include "ui/MainMenu.h"

#include "platform/Fonts.h"
#include "settings/WindowSettings.h"
#include "ui/SoundCardMenu.h"
#include "ui/Unit1.h"

#include <QMenu>

MainMenu::MainMenu(TForm1& window, const CardSession& session) : PopupMenu1(new QMenu(&window))
{
    auto item = [&](const char* caption, void (TForm1::*handler)(), bool checkable) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setCheckable(checkable);
        QObject::connect(action, &QAction::triggered, &window, handler);
        return action;
    };
    AboutMI = item("About Korbello", &TForm1::AboutMIOnClick, false);
    ShowDBGMI = item("Show debug window", &TForm1::ShowDBGMIOnClick, true);
    HideUnusedCtrlsMI = item("Hide unused controls", &TForm1::HideUnusedCtrlsMIOnClick, true);
    MenuItem1 = item("Master mode", &TForm1::MenuItem1OnClick, true);
    VerticalMI = item("Stack vertically", &TForm1::VerticalMIOnClick, true);
    ReverseSortMI = item("Reverse sort", &TForm1::ReverseSortMIOnClick, true);
    AllVolumesMI = item("Show all volumes", &TForm1::AllVolumesMIOnClick, true);
    CaptureMI = item("Show capture channels", &TForm1::CaptureMIOnClick, true);
    OtherControlsMI = item("Show switches and choices", &TForm1::OtherControlsMIOnClick, true);
    DbValuesMI = item("Show values in dB", &TForm1::DbValuesMIOnClick, true);
    RebuildFormPupMI = item("Rebuild form", &TForm1::RebuildFormPupMIOnClick, false);
    SoundCardMI = new SoundCardMenu(PopupMenu1, session, std::bind_front(&TForm1::SoundCardMIOnClick, &window));
    PopupMenu1->addMenu(SoundCardMI);
    PopupMenu1->addSeparator();
    CloseMI = item("Close", &TForm1::CloseMIOnClick, false);
    if (const auto font = DesignFont())
        PopupMenu1->setFont(*font);
    QObject::connect(PopupMenu1, &QMenu::aboutToShow, &window, &TForm1::PopupMenu1OnPopup);
}

void MainMenu::CheckOptions(const MainWindowSettings& settings) const
{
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
