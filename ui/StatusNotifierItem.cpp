/*
 * Puts the program's icon in the desktop's tray over D-Bus. Register claims a service name,
 * exports the item with its adaptor and then announces the name to the watcher; from there hosts
 * read the adaptor's properties, answered from the item's current state, and call its slots, which
 * run the item's handlers. SetIcon and SetToolTip change that state and emit a signal, on which a
 * host reads again. Desktop notifications take a separate path, straight to the notification
 * service.
 */
#include "ui/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QtEndian>

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString ItemPath = QStringLiteral("/StatusNotifierItem");

// The protocol's picture: width, height and ARGB32 pixels in network byte order.
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using SniPixmaps = QList<SniPixmap>;

struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

// The order of the fields is the wire format, (iiay) as a signature; the reader below must take
// them in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.argb;
    argument.endStructure();
    return argument;
}

// Needed although the item only sends pictures: qDBusRegisterMetaType takes both operators.
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& tip)
{
    argument.beginStructure();
    argument << tip.iconName << tip.pixmaps << tip.title << tip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& tip)
{
    argument.beginStructure();
    argument >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

}  // namespace

// Has to stand at global scope, as the macro specialises a Qt template, so the unnamed namespace
// closes before it and opens again after.
Q_DECLARE_METATYPE(SniPixmap)
Q_DECLARE_METATYPE(SniToolTip)

namespace {

// The sizes a host picks from; it scales the nearest.
SniPixmaps PixmapsOf(const QIcon& icon)
{
    SniPixmaps pixmaps;
    for (const int size : {16, 22, 24, 32, 48}) {
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        // An icon without a picture gives null images, and the list stays empty.
        if (image.isNull())
            continue;
        // The size comes from the image, since an icon may give a pixmap of another size than
        // asked. A 16 by 16 image takes 1024 bytes.
        SniPixmap pixmap{image.width(), image.height(), QByteArray()};
        pixmap.argb.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<uchar*>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            // Pixels are numbers in the machine's own byte order: 0x80FF0000 goes out as the bytes
            // 80 FF 00 00 on any machine.
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, out += 4)
                qToBigEndian(line[x], out);
        }
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

}  // namespace

// The org.kde.StatusNotifierItem interface of the item's object.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(QString IconThemePath READ Empty)
    Q_PROPERTY(SniPixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ Empty)
    Q_PROPERTY(SniPixmaps OverlayIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionIconName READ Empty)
    Q_PROPERTY(SniPixmaps AttentionIconPixmap READ NoPixmaps)
    Q_PROPERTY(SniToolTip ToolTip READ ToolTip)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem* item) : QDBusAbstractAdaptor(item), item_(item)
    {
        // An adaptor's own signals are what goes out on the bus, so the item's are chained to
        // them.
        connect(item, &StatusNotifierItem::NewIcon, this, &StatusNotifierItemAdaptor::NewIcon);
        connect(item, &StatusNotifierItem::NewToolTip, this, &StatusNotifierItemAdaptor::NewToolTip);
    }

    QString Category() const { return QStringLiteral("Hardware"); }
    QString Id() const { return QStringLiteral("korbello"); }
    QString Title() const { return QStringLiteral("Korbello"); }
    QString Status() const { return QStringLiteral("Active"); }
    int WindowId() const { return 0; }
    QString IconName() const { return item_->IconName(); }
    SniPixmaps IconPixmap() const { return PixmapsOf(item_->Icon()); }
    QString Empty() const { return {}; }
    SniPixmaps NoPixmaps() const { return {}; }
    SniToolTip ToolTip() const { return {item_->IconName(), {}, item_->ToolTipTitle(), item_->ToolTipText()}; }
    bool ItemIsMenu() const { return false; }
    // Hosts draw the exported menu themselves; those that ask for
    // ContextMenu instead get the window's own where they say.
    QDBusObjectPath Menu() const { return QDBusObjectPath(item_->MenuPath()); }

public slots:
    void Activate(int, int) { Run(item_->Handlers().activate); }
    void SecondaryActivate(int, int) { Run(item_->Handlers().secondaryActivate); }
    void ContextMenu(int x, int y)
    {
        if (item_->Handlers().contextMenu)
            item_->Handlers().contextMenu(QPoint(x, y));
    }
    void Scroll(int delta, const QString& orientation)
    {
        // Horizontal scrolling is dropped; the delta goes on as the host sent it.
        if (orientation.compare(QLatin1String("vertical"), Qt::CaseInsensitive) == 0 && item_->Handlers().scroll)
            item_->Handlers().scroll(delta);
    }

signals:
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    StatusNotifierItem* item_;

    static void Run(const std::function<void()>& handler)
    {
        if (handler)
            handler();
    }
};

StatusNotifierItem::StatusNotifierItem(Events events, QObject* parent) : QObject(parent), events_(std::move(events))
{
    // The element type comes first: the signatures of the list and the tooltip are built from it.
    // All three must be known before a property of these types is sent.
    qDBusRegisterMetaType<SniPixmap>();
    qDBusRegisterMetaType<SniPixmaps>();
    qDBusRegisterMetaType<SniToolTip>();
    new StatusNotifierItemAdaptor(this);
}

StatusNotifierItem::~StatusNotifierItem()
{
    // The flag stays set even when the watcher refused the item, so the name and object are given
    // back in that case too.
    if (!registered_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(ItemPath);
    bus.unregisterService(service_);
}

bool StatusNotifierItem::HostAvailable()
{
    // Without a session bus libdbus would start one of its own for the
    // display ("autolaunch"), a daemon that outlives the program.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // With no address set, a runtime directory of /run/user/1000 counts only if /run/user/1000/bus
    // exists.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (address.isEmpty() && (runtime.isEmpty() || !QFileInfo::exists(QString::fromLocal8Bit(runtime) + "/bus")))
        return false;
    // The first sessionBus() call connects, so it has to come after the test above.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(WatcherService))
        return false;
    // A watcher can run with no host to draw the items, so its property decides; a failed read
    // gives an invalid variant, thus false.
    QDBusInterface watcher(WatcherService, WatcherPath, WatcherService, bus);
    return watcher.property("IsStatusNotifierHostRegistered").toBool();
}

bool StatusNotifierItem::Register(const QString& menuPath)
{
    // Set first, since a host may ask for the menu as soon as the item is announced.
    menuPath_ = menuPath;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    service_ = QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    // A later call keeps the name and object and only announces them again, as a restarted watcher
    // needs.
    if (!registered_) {
        if (!bus.registerService(service_) || !bus.registerObject(ItemPath, this, QDBusConnection::ExportAdaptors))
            return false;
        registered_ = true;
    }
    // Announced last, when the object can already answer. The call blocks until the watcher
    // replies, and an error reply makes the result false.
    QDBusInterface watcher(WatcherService, WatcherPath, WatcherService, bus);
    return watcher.isValid() && watcher.call(QStringLiteral("RegisterStatusNotifierItem"), service_).type() !=
                                    QDBusMessage::ErrorMessage;
}

void StatusNotifierItem::SetIcon(const QString& themeName, const QIcon& icon)
{
    iconName_ = themeName;
    icon_ = icon;
    emit NewIcon();
}

void StatusNotifierItem::SetToolTip(const QString& title, const QString& text)
{
    toolTipTitle_ = title;
    toolTipText_ = text;
    emit NewToolTip();
}

void StatusNotifierItem::ShowMessage(const QString& title, const QString& text)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // notification_ is the id to replace: with the one from the last reply, the new message takes
    // the old one's place instead of piling up. Notify fixes the order and types of these
    // arguments.
    notify << QStringLiteral("Korbello") << notification_ << iconName_ << title << text << QStringList()
           << QVariantMap() << 5000;
    // Asynchronous, so that a slow notification service does not hold up the window. With the item
    // as parent and context, the lambda cannot run after the item is gone.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isValid())
            notification_ = reply.value();
        // The watcher is still emitting its signal here, so it cannot be deleted directly.
        call->deleteLater();
    });
}

#include "StatusNotifierItem.moc"
