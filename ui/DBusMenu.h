#pragma once
// A Qt menu exported over the session bus as com.canonical.dbusmenu, the
// form in which StatusNotifier hosts (gtk-sni-tray, Waybar, Plasma) draw an
// item's context menu themselves. Each action keeps its id for the run;
// the host's clicks trigger the action, and a menu about to be shown fills
// itself as it does on the screen.

#include <QObject>
#include <QPointer>

#include <map>

class QAction;
class QMenu;

class DBusMenu : public QObject {
    Q_OBJECT
public:
    // Exports menu at path on the session bus; false where that fails.
    DBusMenu(QMenu* menu, QObject* parent = nullptr);
    ~DBusMenu() override;
    bool Export(const QString& path);

    // For the bus adaptor.
    QMenu* Root() const { return menu_; }
    int IdOf(QAction* action);
    QAction* ActionOf(int id) const;
    QMenu* MenuOf(int id) const;  // the root for 0, a submenu's own for its action
    uint Revision() const { return revision_; }
    void Changed() { ++revision_; }

private:
    QPointer<QMenu> menu_;
    QString path_;
    std::map<QAction*, int> ids_;
    std::map<int, QPointer<QAction>> actions_;
    int nextId_ = 1;
    uint revision_ = 1;
};
