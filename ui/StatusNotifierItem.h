#pragma once
// An icon in a StatusNotifier host's tray, over the session bus. Qt's own
// tray icon speaks the same protocol where a host runs, but tells its owner
// nothing of the wheel; this one hears Scroll.

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>

class QPoint;

class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    struct Events {
        std::function<void()> activate;           // a left click
        std::function<void()> secondaryActivate;  // a middle click
        std::function<void(const QPoint&)> contextMenu;
        std::function<void(int notches)> scroll;  // up is positive
    };

    explicit StatusNotifierItem(Events events, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Whether a host shows the items of the session bus now.
    static bool HostAvailable();

    // Puts the item on the bus and tells the watcher; false where the bus or
    // the watcher is not there. menuPath: the object of its exported menu.
    bool Register(const QString& menuPath);

    void SetIcon(const QString& themeName, const QIcon& icon);
    void SetToolTip(const QString& title, const QString& text);
    // A message through the desktop's notification service, replacing the
    // last one this item sent.
    void ShowMessage(const QString& title, const QString& text);

    // For the bus adaptor.
    const QString& IconName() const { return iconName_; }
    const QIcon& Icon() const { return icon_; }
    const QString& ToolTipTitle() const { return toolTipTitle_; }
    const QString& ToolTipText() const { return toolTipText_; }
    const Events& Handlers() const { return events_; }
    const QString& MenuPath() const { return menuPath_; }

signals:
    void NewIcon();
    void NewToolTip();

private:
    Events events_;
    QString service_;
    QString menuPath_;
    QString iconName_;
    QIcon icon_;
    QString toolTipTitle_;
    QString toolTipText_;
    uint notification_ = 0;
    bool registered_ = false;
};
