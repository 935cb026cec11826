#pragma once
// The main window's pop-up menu: its items in the order of the design,
// each calling the window's handler of its name, and their check marks.

#include <QObject>

#include <cstdint>
#include <functional>

class CardSession;
struct MainWindowSettings;
class QAction;
class QMenu;
class QWidget;
class SoundCardMenu;
class TForm1;

struct MainMenu {
    MainMenu(TForm1& window, const CardSession& session);

    // The options' items checked as the settings have them.
    void CheckOptions(const MainWindowSettings& settings) const;

    QMenu* PopupMenu1 = nullptr;
    QAction* AboutMI = nullptr;
    QAction* ShowDBGMI = nullptr;
    QAction* HideUnusedCtrlsMI = nullptr;
    QAction* MenuItem1 = nullptr;
    QAction* VerticalMI = nullptr;
    QAction* ReverseSortMI = nullptr;
    QAction* AllVolumesMI = nullptr;
    QAction* CaptureMI = nullptr;
    QAction* OtherControlsMI = nullptr;
    QAction* DbValuesMI = nullptr;
    QAction* RebuildFormPupMI = nullptr;
    SoundCardMenu* SoundCardMI = nullptr;
    QAction* CloseMI = nullptr;
};
