/*
 * Puts a QMenu on the session bus as com.canonical.dbusmenu, so that another process can show it
 * and report clicks. DBusMenu keeps the maps between actions and integer ids, and DBusMenuAdaptor
 * answers the bus calls through them. IdOf hands out ids while a layout is built, so a host can
 * name an item only after a layout that reached it; 0 stands for the root menu, which has no
 * action. The structs and their stream operators fix how replies and events are laid out on the
 * wire.
 */
#include "ui/DBusMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMenu>
#include <QMetaObject>

namespace {

// One item and, down to the depth asked for, its children.
struct MenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<MenuLayoutItem> children;
};

struct MenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;

struct MenuItemKeys {
    int id = 0;
    QStringList names;
};
using MenuItemKeysList = QList<MenuItemKeys>;

struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data{QVariant(0)};  // Qt finds the signature by marshalling a default one: no null variant
    uint timestamp = 0;
};
using MenuEventList = QList<MenuEvent>;

}  // namespace

// The macro specialises a Qt template, which has to happen at global scope; the unnamed namespace
// therefore closes before it and opens again after.
Q_DECLARE_METATYPE(MenuLayoutItem)
Q_DECLARE_METATYPE(MenuItemProperties)
Q_DECLARE_METATYPE(MenuEvent)
Q_DECLARE_METATYPE(MenuItemKeys)

namespace {

// Written as (ia{sv}av). A D-Bus signature cannot refer to itself, so each child is wrapped in a
// variant, which hides the nested type from the signature.
QDBusArgument& operator<<(QDBusArgument& argument, const MenuLayoutItem& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const MenuLayoutItem& child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuLayoutItem& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // The variant holds a still packed argument; qdbus_cast unpacks it with this same
        // operator, one level deeper per child.
        item.children.append(qdbus_cast<MenuLayoutItem>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const MenuItemProperties& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuItemProperties& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const MenuItemKeys& item)
{
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuItemKeys& item)
{
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

// Fields go out as (isvu), and the reader below must take them in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const MenuEvent& event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

// The protocol's names for what an action is and shows.
QVariantMap PropertiesOf(QAction* action)
{
    QVariantMap properties;
    if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    QString label = action->text();
    // Removes the mnemonic marks, so "&File" is sent as "File".
    label.replace(QLatin1Char('&'), QString());
    properties.insert(QStringLiteral("label"), label);
    properties.insert(QStringLiteral("enabled"), action->isEnabled());
    properties.insert(QStringLiteral("visible"), action->isVisible());
    if (action->isCheckable()) {
        const bool radio = action->actionGroup() && action->actionGroup()->isExclusive();
        properties.insert(QStringLiteral("toggle-type"), radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
    }
    if (action->menu())
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    return properties;
}

}  // namespace

// Qt exports an adaptor's public slots, signals and properties under the interface named here.
// Their names and signatures are therefore the protocol itself, and renaming one changes what a
// host can call.
class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ Version)
    Q_PROPERTY(QString TextDirection READ TextDirection)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

public:
    explicit DBusMenuAdaptor(DBusMenu* menu) : QDBusAbstractAdaptor(menu), menu_(menu) {}

    uint Version() const { return 3; }
    QString TextDirection() const { return QStringLiteral("ltr"); }
    QString Status() const { return QStringLiteral("normal"); }
    QStringList IconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList&, MenuLayoutItem& layout)
    {
        // Built before the revision is read, since filling submenus on the way may change the
        // menu.
        layout = Layout(parentId, recursionDepth);
        return menu_->Revision();
    }

    MenuItemPropertiesList GetGroupProperties(const QList<int>& ids, const QStringList&)
    {
        MenuItemPropertiesList list;
        for (const int id : ids) {
            // Unknown ids, and 0, which has no action, are left out, so the reply can be shorter
            // than ids.
            if (QAction* action = menu_->ActionOf(id))
                list.append({id, PropertiesOf(action)});
        }
        return list;
    }

    QDBusVariant GetProperty(int id, const QString& name)
    {
        QAction* action = menu_->ActionOf(id);
        return QDBusVariant(action ? PropertiesOf(action).value(name) : QVariant());
    }

    void Event(int id, const QString& eventId, const QDBusVariant&, uint)
    {
        // Other event names are accepted and ignored. Qt drops the queued trigger below if the
        // action is destroyed before it runs.
        if (eventId != QLatin1String("clicked"))
            return;
        // After the reply: the action may open a dialog or end the program.
        if (QAction* action = menu_->ActionOf(id))
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    }

    QList<int> EventGroup(const MenuEventList& events)
    {
        QList<int> unknown;
        for (const MenuEvent& event : events) {
            // The root has no action but is not unknown, and Event does nothing for it: of ids 0,
            // 4 and 9 with only 4 known, just 9 is returned.
            if (event.id != 0 && !menu_->ActionOf(event.id))
                unknown.append(event.id);
            else
                Event(event.id, event.eventId, event.data, event.timestamp);
        }
        return unknown;
    }

    // A menu about to be shown fills itself, as on the screen; the host then
    // asks for the layout anew.
    bool AboutToShow(int id)
    {
        QMenu* menu = menu_->MenuOf(id);
        if (!menu)
            return false;
        emit menu->aboutToShow();
        // Changed runs before Revision is read, so the signal carries the value that belongs to
        // the refilled menu.
        menu_->Changed();
        emit LayoutUpdated(menu_->Revision(), id);
        return true;
    }

    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& unknown)
    {
        QList<int> updated;
        for (const int id : ids) {
            if (!menu_->MenuOf(id) && id != 0)
                unknown.append(id);
            else if (AboutToShow(id))
                updated.append(id);
        }
        return updated;
    }

signals:
    void ItemsPropertiesUpdated(const MenuItemPropertiesList& updated, const MenuItemKeysList& removed);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    DBusMenu* menu_;

    // Depth counts the levels of children to include: 0 gives the item alone, 1 its direct
    // children, and a negative value stays -1 all the way down, so nothing cuts the tree. IdOf
    // gives each listed action its id on the way.
    MenuLayoutItem Layout(int id, int depth)
    {
        MenuLayoutItem item{id, {}, {}};
        QMenu* menu = menu_->MenuOf(id);
        if (id != 0) {
            if (QAction* action = menu_->ActionOf(id))
                item.properties = PropertiesOf(action);
        } else {
            item.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        }
        // Returning here also skips the signal below: a submenu at the depth limit is not filled,
        // and its children get no ids from this call.
        if (!menu || depth == 0)
            return item;
        // A submenu fills itself as it opens; the host lists it before.
        if (id != 0)
            emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            item.children.append(Layout(menu_->IdOf(action), depth < 0 ? -1 : depth - 1));
        return item;
    }
};

DBusMenu::DBusMenu(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu)
{
    // Element types come before their lists, because Qt works out a list's signature from its
    // element. All must be registered before Export, as a type unknown to Qt D-Bus keeps its slot
    // off the bus.
    qDBusRegisterMetaType<MenuLayoutItem>();
    qDBusRegisterMetaType<MenuItemProperties>();
    qDBusRegisterMetaType<MenuItemPropertiesList>();
    qDBusRegisterMetaType<MenuEvent>();
    qDBusRegisterMetaType<MenuEventList>();
    qDBusRegisterMetaType<MenuItemKeys>();
    qDBusRegisterMetaType<MenuItemKeysList>();
    // Slots name their lists by these names.
    qRegisterMetaType<MenuItemPropertiesList>("MenuItemPropertiesList");
    qRegisterMetaType<MenuEventList>("MenuEventList");
    qRegisterMetaType<MenuItemKeysList>("MenuItemKeysList");
    // Has to exist before Export registers the object, which offers the adaptors it has by then.
    // As the parent, this object deletes it.
    new DBusMenuAdaptor(this);
}

DBusMenu::~DBusMenu()
{
    // A failed Export leaves path_ as it was, so a path that was refused is not unregistered here.
    if (!path_.isEmpty())
        QDBusConnection::sessionBus().unregisterObject(path_);
}

bool DBusMenu::Export(const QString& path)
{
    if (!QDBusConnection::sessionBus().registerObject(path, this, QDBusConnection::ExportAdaptors))
        return false;
    path_ = path;
    return true;
}

// An action keeps one id for its life: the first call assigns it, later calls find it. The counter
// only goes up here, so a late event for a destroyed action cannot hit a new one.
int DBusMenu::IdOf(QAction* action)
{
    const auto known = ids_.find(action);
    if (known != ids_.end())
        return known->second;
    const int id = nextId_++;
    // Both maps are filled together and emptied together below. Dropping the address matters: a
    // new action may be allocated at it and would otherwise inherit the old id.
    ids_.emplace(action, id);
    actions_.emplace(id, action);
    // An action that goes takes its id with it.
    connect(action, &QObject::destroyed, this, [this, action, id] {
        ids_.erase(action);
        actions_.erase(id);
    });
    return id;
}

// Null for an id never assigned or whose action is gone, so callers must check.
QAction* DBusMenu::ActionOf(int id) const
{
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second.data();
}

QMenu* DBusMenu::MenuOf(int id) const
{
    if (id == 0)
        return menu_;
    QAction* action = ActionOf(id);
    return action ? action->menu() : nullptr;
}

#include "DBusMenu.moc"
