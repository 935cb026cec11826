/*
 * Keeps a volume icon in the tray in step with one channel of the current card. CardBuilt hands in
 * the channels and picks the remembered one; Refresh reads it and ShowReading passes icon and
 * tooltip to whichever tray is in use, the StatusNotifier item or Qt's icon. Wheel, middle click
 * and volume keys write through the channel's strip, or through the hooks where it has none, and
 * then call Refresh(true), so that the new value becomes last_ and is not reported as another
 * program's change. Nothing is refreshed while the icon is not shown.
 */
#include "ui/TrayIcon.h"

#include "settings/IniFile.h"
#include "settings/TraySettings.h"
#include "ui/DBusMenu.h"
#include "ui/StatusNotifierItem.h"
#include "ui/VantorCtrlUnit.h"
#include "uniaud/uniaud.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QWheelEvent>

#include <array>

namespace {

// Our own volume picture, for a desktop whose icon theme has none: a
// speaker with a wave for each third of the range, or a cross when muted.
QIcon DrawnIcon(TrayLevel level)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The picture is drawn on a grid of 16 by 16 units, whatever the pixmap's size; at 24
        // pixels a unit is 1.5 pixels.
        painter.scale(size / 16.0, size / 16.0);
        const QColor ink(0x3a, 0x3a, 0x3a);
        QPainterPath speaker;
        speaker.moveTo(1.5, 5.5);
        speaker.lineTo(4.5, 5.5);
        speaker.lineTo(8, 2);
        speaker.lineTo(8, 14);
        speaker.lineTo(4.5, 10.5);
        speaker.lineTo(1.5, 10.5);
        speaker.closeSubpath();
        painter.fillPath(speaker, ink);
        QPen pen(ink, 1.4, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        if (level == TrayLevel::Muted) {
            pen.setColor(QColor(0xc0, 0x20, 0x20));
            // The painter holds a copy of the pen, so the new colour counts only once the pen is
            // set again.
            painter.setPen(pen);
            painter.drawLine(QPointF(10, 5.5), QPointF(15, 10.5));
            painter.drawLine(QPointF(15, 5.5), QPointF(10, 10.5));
        } else {
            const int waves = level == TrayLevel::Low ? 1 : level == TrayLevel::Medium ? 2 : 3;
            for (int wave = 0; wave < waves; ++wave) {
                // The radii are 2.5, 4.7 and 6.9 around the point (8, 8), so the widest wave
                // reaches 14.9 and stays on the grid.
                const double radius = 2.5 + 2.2 * wave;
                // Qt counts arc angles in sixteenths of a degree from three o'clock: this one
                // starts 50 degrees below it and spans 100.
                painter.drawArc(QRectF(8 - radius, 8 - radius, 2 * radius, 2 * radius), -50 * 16, 100 * 16);
            }
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon IconOf(TrayLevel level)
{
    // Each level is drawn once, on first use, and kept for the program's life. The level serves as
    // the index, so a fifth level would need a larger array.
    static std::array<QIcon, 4> drawn;
    QIcon& own = drawn[static_cast<std::size_t>(level)];
    if (own.isNull())
        own = DrawnIcon(level);
    return QIcon::fromTheme(QString::fromLatin1(IconNameOf(level)), own);
}

// The range is not compared: it comes from the channel's description, and last_ is dropped
// whenever the card or the channel changes.
bool operator==(const TrayReading& a, const TrayReading& b)
{
    return a.left == b.left && a.right == b.right && a.stereo == b.stereo && a.on == b.on;
}

}  // namespace

TrayIcon::TrayIcon(QMenu* windowMenu, Hooks hooks, QObject* parent)
    : QObject(parent), windowMenu_(windowMenu), hooks_(std::move(hooks)),
      keys_([this](VolumeKeys::Key key) { OnKey(key); })
{
    // The actions must exist before they are ticked. setChecked does not raise triggered, so
    // loading the options stores nothing and shows no icon; that waits for Start.
    CreateMenu();
    const IniFile& settings = hooks_.settings();
    notifyMI_->setChecked(ReadTrayOption(settings, TrayOption::NotifyOutsideChanges));
    keysMI_->setChecked(ReadTrayOption(settings, TrayOption::VolumeKeys));
    showMI_->setChecked(ReadTrayOption(settings, TrayOption::TrayIcon));
}

void TrayIcon::Start()
{
    // With the option off and no icon up, SetShown returns early, so the window is not brought up
    // at the start.
    SetShown(ReadTrayOption(hooks_.settings(), TrayOption::TrayIcon));
}

TrayIcon::~TrayIcon()
{
    keys_.Stop();
    // The exported menu and Qt's icon were both given menu_, so they go before it does. The menu
    // has no parent and is deleted by hand, and the channel menu goes with it as its child.
    HideIcon();
    delete menu_;
}

void TrayIcon::CreateMenu()
{
    showMI_ = new QAction(tr("Show tray icon"), this);
    showMI_->setCheckable(true);
    // triggered comes from the user's choice and not from setChecked, so the setChecked in
    // SetShown does not lead back here.
    connect(showMI_, &QAction::triggered, this, [this](bool shown) {
        SetShown(shown);
        hooks_.store([shown](IniFile& ini) { StoreTrayOption(ini, TrayOption::TrayIcon, shown); });
    });

    // The tray's menu has no parent window: it is the window's menu, whose
    // items it shares, when the window is hidden.
    menu_ = new QMenu;
    menu_->setToolTipsVisible(true);
    menu_->setFont(windowMenu_->font());
    connect(menu_, &QMenu::aboutToShow, this, &TrayIcon::FillMenu);
    channelMenu_ = new QMenu(tr("Tray channel"), menu_);
    connect(channelMenu_, &QMenu::aboutToShow, this, &TrayIcon::FillChannelMenu);
    notifyMI_ = new QAction(tr("Notify on outside changes"), this);
    notifyMI_->setCheckable(true);
    connect(notifyMI_, &QAction::triggered, this, [this](bool on) {
        hooks_.store([on](IniFile& ini) { StoreTrayOption(ini, TrayOption::NotifyOutsideChanges, on); });
    });
    keysMI_ = new QAction(tr("Volume keys"), this);
    keysMI_->setCheckable(true);
    connect(keysMI_, &QAction::triggered, this, [this](bool on) {
        UseVolumeKeys(on);
        hooks_.store([on](IniFile& ini) { StoreTrayOption(ini, TrayOption::VolumeKeys, on); });
    });
}

// The window's items as its menu has them now, the tray's own before the
// closing separator.
void TrayIcon::FillMenu()
{
    // Whatever the window's menu does to its items before it opens has to happen here too, since
    // the items are copied from it next.
    emit windowMenu_->aboutToShow();
    // This deletes the separators the menu made for itself; the shared items belong to others and
    // survive it.
    menu_->clear();
    const QList<QAction*> items = windowMenu_->actions();
    // The search runs from the end to find the last separator. For the items A, separator, B,
    // separator, C, closing becomes 3, and the tray's own entries land between B and the second
    // separator.
    qsizetype closing = items.size();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i]->isSeparator()) {
            closing = i;
            break;
        }
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i == closing) {
            menu_->addSeparator();
            menu_->addMenu(channelMenu_);
            menu_->addAction(notifyMI_);
            menu_->addAction(keysMI_);
        }
        menu_->addAction(items[i]);
    }
}

void TrayIcon::FillChannelMenu()
{
    channelMenu_->clear();
    auto* group = new QActionGroup(channelMenu_);
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const VolumeControl& channel = channels_[i];
        const std::string name =
            channel.VolumeName + (channel.volumeIndex != 0 ? " " + std::to_string(channel.volumeIndex) : "");
        QAction* item = channelMenu_->addAction(QString::fromStdString(name));
        item->setCheckable(true);
        item->setChecked(static_cast<int>(i) == channel_);
        group->addAction(item);
        // The item carries its index and not a pointer into channels_, which CardBuilt replaces;
        // ChooseChannel checks the index against the list as it is then.
        connect(item, &QAction::triggered, this, [this, i] { ChooseChannel(static_cast<int>(i)); });
    }
    channelMenu_->setEnabled(!channels_.empty());
}

void TrayIcon::ChooseChannel(int index)
{
    if (index < 0 || index >= static_cast<int>(channels_.size()))
        return;
    channel_ = index;
    remembered_ = TrayChannelKey(channels_[index]);
    const VolumeControl& channel = channels_[index];
    // The scale belongs to one volume control, so it is read again for each channel chosen.
    dbScale_ = DbScale::Read(card_, channel.VolumeId, channel.VolumeMin, channel.VolumeMax);
    hooks_.store([this](IniFile& ini) { StoreTrayChannel(ini, cardId_, remembered_); });
    // A reading of the former channel must not be compared with the new one, or the switch would
    // look like an outside change.
    last_.reset();
    Refresh(true);
}

void TrayIcon::SetShown(bool shown)
{
    // The tick is set even when nothing else changes, so the menu item agrees with the state asked
    // for.
    showMI_->setChecked(shown);
    if (shown == shown_)
        return;
    // This comes before the calls below, because UseVolumeKeys and Refresh both do nothing while
    // shown_ is false.
    shown_ = shown;
    if (shown) {
        ShowIcon();
        UseVolumeKeys(keysMI_->isChecked());
        last_.reset();
        Refresh(true);
    } else {
        UseVolumeKeys(false);
        HideIcon();
        // Without the icon the window is the only way in.
        hooks_.showWindow();
    }
}

// An item on the bus counts by itself, as ShowIcon drops it again when it fails to register. Qt's
// icon may exist with no tray to show it, so the tray is asked for as well.
bool TrayIcon::InTray() const
{
    return sni_ || (qtIcon_ && QSystemTrayIcon::isSystemTrayAvailable());
}

// Tries the StatusNotifier host first and falls back to Qt's icon, so at most one of sni_ and
// qtIcon_ is set afterwards. The other methods rely on this when they test sni_ and then qtIcon_.
void TrayIcon::ShowIcon()
{
    if (StatusNotifierItem::HostAvailable()) {
        sni_ = std::make_unique<StatusNotifierItem>(StatusNotifierItem::Events{
            .activate = [this] { hooks_.toggleWindow(); },
            .secondaryActivate = [this] { MiddleClick(); },
            .contextMenu = [this](const QPoint& place) { OpenMenu(place); },
            .scroll = [this](int delta) { Wheel(NotchesIn(delta)); },
        });
        const QString menuPath = QStringLiteral("/MenuBar");
        busMenu_ = std::make_unique<DBusMenu>(menu_);
        // The menu is filled before it is exported and the item registered, so a host that reads
        // it at once finds its entries.
        FillMenu();
        // A menu that cannot be exported does not stop the item: it is registered with a path that
        // carries no menu, and the contextMenu event can still open the menu through OpenMenu.
        if (sni_->Register(busMenu_->Export(menuPath) ? menuPath : QStringLiteral("/NO_DBUSMENU"))) {
            hooks_.log("Tray icon: on the StatusNotifier host of the session bus");
            return;
        }
        busMenu_.reset();
        sni_.reset();
    }
    qtIcon_ = std::make_unique<QSystemTrayIcon>();
    qtIcon_->setContextMenu(menu_);
    qtIcon_->installEventFilter(this);
    connect(qtIcon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            hooks_.toggleWindow();
        else if (reason == QSystemTrayIcon::MiddleClick)
            MiddleClick();
    });
    hooks_.log(QSystemTrayIcon::isSystemTrayAvailable()
                   ? "Tray icon: in the system tray (no StatusNotifier host on the session bus)"
                   : "Tray icon: no system tray yet; the icon appears when one starts");
}

void TrayIcon::HideIcon()
{
    // The item names the exported menu's path, so it leaves before the menu does.
    sni_.reset();
    busMenu_.reset();
    qtIcon_.reset();
    // With both texts empty, the next ShowReading sees a change and hands icon and tooltip to the
    // new tray icon, which knows neither.
    iconName_.clear();
    toolTip_.clear();
}

// Qt's X11 tray icon hands its wheel events to the icon object.
bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qtIcon_.get() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        // A full notch is 120. A delta of 240 gives 2, while one of 30 divides to 0 and counts as
        // a single notch by its sign; 0 stays 0, which Wheel ignores.
        Wheel(delta / 120 != 0 ? delta / 120 : (delta > 0) - (delta < 0));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TrayIcon::UseVolumeKeys(bool use)
{
    if (!use) {
        keys_.Stop();
        keysMI_->setToolTip({});
        return;
    }
    // The tick stays although the keys are not taken; SetShown reads it when the icon comes up.
    if (!shown_)
        return;
    // Start returns the reason for a refusal, or an empty text on success, which also clears an
    // earlier reason from the tooltip.
    const std::string refused = keys_.Start();
    keysMI_->setToolTip(QString::fromStdString(refused));
    if (!refused.empty())
        hooks_.log("Volume keys: " + refused);
}

void TrayIcon::OnKey(VolumeKeys::Key key)
{
    switch (key) {
    case VolumeKeys::Key::Raise:
        return Wheel(1);
    case VolumeKeys::Key::Lower:
        return Wheel(-1);
    case VolumeKeys::Key::Mute:
        return MiddleClick();
    }
}

void TrayIcon::CardBuilt(int32_t card, const std::string& cardId, const std::string& cardName,
                         const VolumeControlList& channels)
{
    card_ = card;
    cardName_ = cardName;
    cardId_ = cardId;
    channels_ = channels;
    last_.reset();
    // Cleared first, so that a card with no channel to show does not keep the scale of the card
    // before it.
    dbScale_ = {};
    remembered_ = ReadTrayChannel(hooks_.settings(), cardId_);
    channel_ = TrayChannelOf(channels_, remembered_);
    if (const VolumeControl* channel = Channel())
        dbScale_ = DbScale::Read(card_, channel->VolumeId, channel->VolumeMin, channel->VolumeMax);
    Refresh(true);
}

// The pointer leads into channels_ and holds until CardBuilt replaces the list; null means that no
// channel is chosen.
const VolumeControl* TrayIcon::Channel() const
{
    return channel_ >= 0 && channel_ < static_cast<int>(channels_.size()) ? &channels_[channel_] : nullptr;
}

// The strip, where the channel has one, is what the window shows and
// writes; a channel without one is read from the card.
std::optional<TrayReading> TrayIcon::Read() const
{
    const VolumeControl* channel = Channel();
    if (!channel)
        return std::nullopt;
    TrayReading reading{.stereo = channel->Channels == 2, .min = channel->VolumeMin, .max = channel->VolumeMax};
    if (const TVantorControl* strip = hooks_.stripOf(channel->VolumeId)) {
        reading.left = strip->LeftPos();
        reading.right = reading.stereo ? strip->RightPos() : reading.left;
        reading.on = !channel->HasSwitch || strip->Active();
        return reading;
    }
    // The left value is essential: without it there is no reading at all. A mono channel, or a
    // right side that cannot be read, takes the left value for both.
    if (uniaud_mixer_read_value(card_, channel->VolumeId, 0, &reading.left) < 0)
        return std::nullopt;
    if (!reading.stereo || uniaud_mixer_read_value(card_, channel->VolumeId, 1, &reading.right) < 0)
        reading.right = reading.left;
    int32_t on = 1;
    // If the switch cannot be read, reading.on keeps its initial value and the volume still
    // counts.
    if (channel->HasSwitch && uniaud_mixer_read_value(card_, channel->SwitchId, 0, &on) >= 0)
        reading.on = on != 0;
    return reading;
}

void TrayIcon::Refresh(bool own)
{
    if (!shown_)
        return;
    const std::optional<TrayReading> reading = Read();
    if (!reading) {
        //: The tray's tooltip when the card has no channel to show.
        const std::string noChannel = tr("No channel").toStdString();
        const std::string tip = cardName_.empty() ? noChannel : cardName_ + "\n" + noChannel;
        // The tooltip alone decides here, because this text goes together with the muted icon.
        if (tip == toolTip_)
            return;
        iconName_ = IconNameOf(TrayLevel::Muted);
        toolTip_ = tip;
        if (sni_) {
            sni_->SetIcon({}, IconOf(TrayLevel::Muted));
            sni_->SetToolTip(QStringLiteral("Korbello"), QString::fromStdString(toolTip_));
        } else if (qtIcon_) {
            qtIcon_->setIcon(IconOf(TrayLevel::Muted));
            qtIcon_->setToolTip(QString::fromStdString(toolTip_));
            qtIcon_->show();
        }
        return;
    }
    // An outside change needs an earlier reading to compare with, so the first one after a reset
    // of last_ is never announced.
    if (!own && last_ && !(*reading == *last_) && notifyMI_->isChecked())
        NotifyOutsideChange(*reading);
    // Stored after the comparison and for own changes too, so the next pass measures from what is
    // known now.
    last_ = reading;
    ShowReading(*reading);
}

// Needs a chosen channel, as the pointer is not tested. Both callers hold a reading, and Read
// gives one only when there is a channel.
QString TrayIcon::ShownChannelName() const
{
    const VolumeControl* channel = Channel();
    return QString::fromStdString(channel->VolumeName +
                                  (channel->volumeIndex != 0 ? " " + std::to_string(channel->volumeIndex) : ""));
}

// The icon and the tooltip are handed on only when they change: a pass
// that finds the channel as it was costs nothing here.
void TrayIcon::ShowReading(const TrayReading& reading)
{
    const TrayLevel level = LevelOf(reading);
    const std::string name = IconNameOf(level);
    // For a stereo channel the dB text is that of the higher side: with 20 and 26 it is the text
    // of 26.
    const std::string tip = TrayToolTip(cardName_, ShownChannelName().toStdString(), reading,
                                        dbScale_.TextOf(reading.stereo ? std::max(reading.left, reading.right)
                                                                       : reading.left));
    const bool newIcon = name != iconName_;
    const bool newTip = tip != toolTip_;
    iconName_ = name;
    toolTip_ = tip;
    if (sni_) {
        if (newIcon) {
            // The name is sent only when this program's icon theme has it; otherwise it is empty
            // and the picture beside it has to serve.
            const QString themeName = QIcon::hasThemeIcon(QString::fromStdString(name)) ? QString::fromStdString(name)
                                                                                         : QString();
            sni_->SetIcon(themeName, IconOf(level));
        }
        if (newTip)
            sni_->SetToolTip(QStringLiteral("Korbello"), QString::fromStdString(tip));
    } else if (qtIcon_) {
        if (newIcon || qtIcon_->icon().isNull())
            qtIcon_->setIcon(IconOf(level));
        if (newTip)
            qtIcon_->setToolTip(QString::fromStdString(tip));
        // Qt's icon is made without a picture, so it is shown only here, after one has been set.
        if (!qtIcon_->isVisible())
            qtIcon_->show();
    }
}

// Who changed it is not known; what it is now is.
void TrayIcon::NotifyOutsideChange(const TrayReading& reading)
{
    // The card's name is left out of the text because the title already carries it.
    lastMessage_ = TrayToolTip({}, ShownChannelName().toStdString(), reading,
                               dbScale_.TextOf(reading.stereo ? std::max(reading.left, reading.right) : reading.left));
    const QString title = cardName_.empty() ? tr("Changed by another program")
                                            //: %1 is the card's name.
                                            : tr("%1: changed by another program").arg(QString::fromStdString(cardName_));
    if (sni_)
        sni_->ShowMessage(title, QString::fromStdString(lastMessage_));
    else if (qtIcon_)
        qtIcon_->showMessage(title, QString::fromStdString(lastMessage_), QSystemTrayIcon::Information, 4000);
}

// Both sides a step a notch, as the window's own writes go: through the
// strip where the channel has one.
void TrayIcon::Wheel(int notches)
{
    const VolumeControl* channel = Channel();
    const std::optional<TrayReading> reading = Read();
    if (!channel || !reading || notches == 0 || channel->VolumeReadOnly)
        return;
    // A card that reports a step of 0 would otherwise leave the wheel without effect.
    const int32_t step = std::max(channel->VolumeStep, 1);
    const int32_t left = AfterNotches(reading->left, notches, step, reading->min, reading->max);
    const int32_t right = AfterNotches(reading->right, notches, step, reading->min, reading->max);
    if (TVantorControl* strip = hooks_.stripOf(channel->VolumeId)) {
        strip->SetLeftPos(left);
        if (reading->stereo)
            strip->SetRightPos(right);
    } else {
        // The last argument is the side, 0 for left and 1 for right; a mono channel is written
        // once.
        hooks_.writeVolume(channel->VolumeId, left, 0);
        if (reading->stereo)
            hooks_.writeVolume(channel->VolumeId, right, 1);
    }
    Refresh(true);
}

void TrayIcon::MiddleClick()
{
    const VolumeControl* channel = Channel();
    const std::optional<TrayReading> reading = Read();
    if (!channel || !reading || !channel->HasSwitch || channel->SwitchReadOnly)
        return;
    // A click on the strip's own button runs the same handlers as the user's click in the window.
    // Without a strip the opposite of the state just read is written.
    if (TVantorControl* strip = hooks_.stripOf(channel->VolumeId))
        strip->ActiveEb()->click();
    else
        hooks_.writeSwitch(channel->SwitchId, !reading->on);
    Refresh(true);
}

void TrayIcon::OpenMenu(const QPoint& place)
{
    // popup returns at once, unlike exec, and raises aboutToShow, so FillMenu renews the entries
    // before they are seen.
    menu_->popup(place);
    menu_->activateWindow();
}
