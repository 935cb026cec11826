// The main window on the desktop: its tray icon, its title, the command
// line's "-hide", the frame's close button, and coming forward when asked.

#include "ui/Unit1.h"

#include "platform/Application.h"
#include "ui/CardFollower.h"
#include "ui/MainMenu.h"
#include "ui/QuestionRoutine.h"
#include "ui/SettingsBinding.h"
#include "ui/StartOptions.h"
#include "ui/TrayIcon.h"
#include "ui/VantorCtrlUnit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <functional>

void TForm1::CreateTray()
{
    auto stripOf = [this](int32_t volumeId) -> TVantorControl* {
        const std::vector<TVantorControl*>& strips = Strips_->Strips();
        const auto strip = std::find_if(strips.begin(), strips.end(),
                                        [volumeId](const TVantorControl* s) { return s->VolId() == volumeId; });
        return strip == strips.end() ? nullptr : *strip;
    };
    Tray_ = std::make_unique<TrayIcon>(
        Menu_->PopupMenu1,
        TrayIcon::Hooks{
            .toggleWindow = [this] { isVisible() && !Minimized() ? hide() : BringForward(); },
            .showWindow = [this] { if (!isVisible()) BringForward(); },
            .stripOf = stripOf,
            .writeVolume = std::bind_front(&TForm1::WriteVolumeControl, this),
            .writeSwitch = [this](int32_t switchId, bool state) { WriteSwitchControl(switchId, state, 0); },
            .log = [this](const std::string& text) { Log(text); },
            .settings = [this]() -> const IniFile& { return Settings_->Values(); },
            .store = [this](const std::function<void(IniFile&)>& change) { change(Settings_->Values()); Settings_->Save(); },
        });
    Menu_->PopupMenu1->insertAction(Menu_->RebuildFormPupMI, Tray_->ShowTrayIconMI());
}

void TForm1::ShowCardOnDesktop()
{
    const std::string& card = Mixer_.TitleName();
    setWindowTitle(QString::fromStdString(card.empty() ? ProgramTitle : ProgramTitle + " - " + card));
    Tray_->CardBuilt(Mixer_.Card(), Mixer_.Session().CardId(), card.empty() ? Mixer_.CardName() : card,
                     Mixer_.Channels());
}

// The read-back moves strips too: what a pass finds is its own news.
void TForm1::OwnChangeToTray()
{
    if (!Questions_->PassRunning())
        Tray_->Refresh(true);
}

void TForm1::ApplyCommandLine()
{
    const bool hide = HideRequested(TApplication::Instance()->Arguments());
    // With the tray icon, "-hide" starts in the tray alone, once shown.
    SetMinimized(hide && !Tray_->InTray());
    if (hide && Tray_->InTray())
        QTimer::singleShot(0, this, &QWidget::hide);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The frame's close button puts a window with a tray icon away; "Close",
    // a signal and the end of the session still end the program, and so
    // does the button where no tray would hold the icon.
    if (event->spontaneous() && Tray_->InTray() && !TApplication::Instance()->TerminationRequested()) {
        event->ignore();
        hide();
        return;
    }
    TForm::closeEvent(event);
    if (event->isAccepted()) {
        Questions_->SetEnding();
        QCoreApplication::quit();
    }
}

void TForm1::BringForward()
{
    SetMinimized(false);
    show();
    raise();
    activateWindow();
}
