// The main window on the desktop: its tray icon, its title, and coming
// forward when asked.

#include "ui/Unit1.h"

#include "settings/SettingsStore.h"
#include "ui/TrayIcon.h"
#include "ui/VantorCtrlUnit.h"

#include <QMenu>

#include <algorithm>
#include <functional>

void TForm1::CreateTray()
{
    Tray_ = std::make_unique<TrayIcon>(
        PopupMenu1_,
        TrayIcon::Hooks{
            .toggleWindow = [this] { isVisible() && !Minimized() ? hide() : BringForward(); },
            .showWindow = [this] { if (!isVisible()) BringForward(); },
            .stripOf = std::bind_front(&TForm1::StripOf, this),
            .writeVolume = std::bind_front(&TForm1::WriteVolumeControl, this),
            .writeSwitch = [this](int32_t switchId, bool state) { WriteSwitchControl(switchId, state, 0); },
            .log = [this](const std::string& text) { Log(text); },
            .settings = [this]() -> const IniFile& { return Settings_->Values(); },
            .store = [this](const std::function<void(IniFile&)>& change) { change(Settings_->Values()); SaveSettings(); },
        });
    PopupMenu1_->insertAction(RebuildFormPupMI_, Tray_->ShowTrayIconMI());
}

TVantorControl* TForm1::StripOf(int32_t volumeId) const
{
    const auto strip = std::find_if(VantorControls_.begin(), VantorControls_.end(),
                                    [volumeId](const TVantorControl* s) { return s->VolId() == volumeId; });
    return strip == VantorControls_.end() ? nullptr : *strip;
}

void TForm1::ShowCardInTitle()
{
    const std::string card = Session_.TitleName();
    ShownCardName_ = card.empty() ? CardName_ : card;
    setWindowTitle(QString::fromStdString(card.empty() ? ProgramTitle : ProgramTitle + " - " + card));
}

// A second start, or the tray: the window comes forward, out of the tray
// or the task bar.
void TForm1::BringForward()
{
    SetMinimized(false);
    show();
    raise();
    activateWindow();
}
