#pragma once
// The tray icon of the card in use ("Show tray icon"): the tray channel's
// level and switch as the icon, its card, value and dB as the tooltip; the
// wheel moves it a step a notch, a left click shows or hides the window, a
// middle click flips its switch, and the context menu holds the window's
// menu with the tray's own items. Where a StatusNotifier host runs, the
// icon is our own item on the session bus (Qt's tells nothing of the
// wheel); elsewhere Qt's XEmbed icon.

#include "engine/TrayChannel.h"
#include "engine/DbScale.h"
#include "engine/VolumeControl.h"
#include "ui/VolumeKeys.h"

#include <QIcon>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class IniFile;
class QAction;
class QMenu;
class QPoint;
class QSystemTrayIcon;
class DBusMenu;
class StatusNotifierItem;
class TVantorControl;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> toggleWindow;
        std::function<void()> showWindow;
        std::function<TVantorControl*(int32_t volumeId)> stripOf;  // null where the channel has no strip
        std::function<void(int32_t volumeId, int32_t value, int32_t channel)> writeVolume;
        std::function<void(int32_t switchId, bool state)> writeSwitch;
        std::function<void(const std::string&)> log;
        std::function<const IniFile&()> settings;
        std::function<void(const std::function<void(IniFile&)>&)> store;  // a change, written at once
    };

    TrayIcon(QMenu* windowMenu, Hooks hooks, QObject* parent = nullptr);
    ~TrayIcon() override;

    // "Show tray icon", for the window's menu.
    QAction* ShowTrayIconMI() const { return showMI_; }
    bool Shown() const { return shown_; }
    void SetShown(bool shown);
    // Shown, and a tray there to hold it: only then may the window go
    // away into it.
    bool InTray() const;
    // Shows the icon if the settings ask for it: once the log is there.
    void Start();

    // The card in use was built anew: its channels, as the window lists them.
    void CardBuilt(int32_t card, const std::string& cardId, const std::string& cardName,
                   const VolumeControlList& channels);
    // The window's values may have changed: by its own writes (own) or as
    // read back from the card, where a change is another program's.
    void Refresh(bool own);

    // What the user does to the icon.
    void Wheel(int notches);
    void MiddleClick();
    void OpenMenu(const QPoint& place);

    // State, for tests.
    QMenu* Menu() const { return menu_; }
    QMenu* TrayChannelMI() const { return channelMenu_; }
    QAction* NotifyMI() const { return notifyMI_; }
    QAction* VolumeKeysMI() const { return keysMI_; }
    const VolumeControl* Channel() const;
    const std::string& IconName() const { return iconName_; }
    const std::string& ToolTip() const { return toolTip_; }
    const std::string& LastMessage() const { return lastMessage_; }
    bool OnStatusNotifier() const { return sni_ != nullptr; }

private:
    QMenu* windowMenu_;
    Hooks hooks_;
    QAction* showMI_ = nullptr;
    QMenu* menu_ = nullptr;
    QMenu* channelMenu_ = nullptr;
    QAction* notifyMI_ = nullptr;
    QAction* keysMI_ = nullptr;
    bool shown_ = false;
    std::unique_ptr<StatusNotifierItem> sni_;
    std::unique_ptr<DBusMenu> busMenu_;
    std::unique_ptr<QSystemTrayIcon> qtIcon_;
    VolumeKeys keys_;

    int32_t card_ = -1;
    std::string cardId_;
    std::string cardName_;
    VolumeControlList channels_;
    int channel_ = -1;
    std::string remembered_;  // the tray channel's key on this card, as stored
    DbScale dbScale_;
    std::optional<TrayReading> last_;
    std::string iconName_;
    std::string toolTip_;
    std::string lastMessage_;

    void CreateMenu();
    void FillMenu();
    void FillChannelMenu();
    void ChooseChannel(int index);
    void ShowIcon();
    void HideIcon();
    void UseVolumeKeys(bool use);
    void OnKey(VolumeKeys::Key key);
    std::optional<TrayReading> Read() const;
    void ShowReading(const TrayReading& reading);
    void NotifyOutsideChange(const TrayReading& reading);
    QString ShownChannelName() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
