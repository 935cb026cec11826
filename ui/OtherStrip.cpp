#include "ui/OtherStrip.h"

#include "base/Text.h"
#include "platform/Colors.h"
#include "platform/FocusRing.h"
#include "platform/Fonts.h"
#include "ui/StripLook.h"

#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int NameBaseline = 12;
constexpr int NameGap = 4;
QString ColorHint()
{
    return StripText(QT_TRANSLATE_NOOP("TVantorControl", "Double-click to choose the strip colour, or drop a colour here"));
}

}  // namespace

TOtherStrip::TOtherStrip(QWidget* owner, const OtherControl& control, bool stackVertical, uint32_t color, QSize size)
    : QWidget(owner), control_(control), stackVertical_(stackVertical), color_(color)
{
    // A choice's lists hold its item names; the record needs none of them.
    control_.items = {};
    setFixedSize(size);
    SetStripColors(this, QPalette::Window, QPalette::WindowText, ToQColor(color_));
    const auto font = stackVertical ? MenuFont() : FindScreenFont("Helvetica Bold", 8);
    if (font)
        setFont(*font);
    setAcceptDrops(true);
    setAccessibleName(QString::fromStdString(ShownNameOf(control_)));
    new FocusRing(this);  // owned by the strip
}

TOtherStrip::~TOtherStrip() = default;

QString TOtherStrip::ValueName(int32_t channel) const
{
    QString name = QString::fromStdString(ShownNameOf(control_));
    if (ValueCount() == 2)
        name = (channel == 0 ? StripText(QT_TRANSLATE_NOOP("TVantorControl", "%1 left"))
                             : StripText(QT_TRANSLATE_NOOP("TVantorControl", "%1 right")))
                   .arg(name);
    else if (ValueCount() > 2)
        name += QLatin1Char(' ') + QString::number(channel + 1);
    return name;
}

void TOtherStrip::ShowTooltip()
{
    QStringList lines{QString::fromStdString(ShownNameOf(control_)), ValueText()};
    if (control_.readOnly)
        lines << StripText(QT_TRANSLATE_NOOP("TVantorControl", "Set by the card's hardware"));
    lines << ColorHint();
    setToolTip(lines.join(QLatin1Char('\n')));
    for (QWidget* stop : TabStops())
        stop->setToolTip(lines.mid(0, 2).join(QLatin1Char('\n')));
}

void TOtherStrip::Remember(int32_t channel, int32_t value)
{
    control_.values[static_cast<std::size_t>(channel)] = value;
}

void TOtherStrip::RaiseChange(int32_t value, int32_t channel)
{
    Remember(channel, value);
    ShowTooltip();
    // A copy: a handler that rebinds the event must not destroy the one running.
    if (ChangeEvent copy = onChange_; copy && !control_.readOnly)
        copy(this, control_.id, value, channel);
}

void TOtherStrip::UserSet(int32_t channel, int32_t value, bool linked)
{
    if (linked && ValueCount() == 2 && Value(1 - channel) != value) {
        SetValue(1 - channel, value);
        RaiseChange(value, 1 - channel);
    }
    RaiseChange(value, channel);
}

void TOtherStrip::ApplyUserColor(uint32_t color)
{
    // Last statement: the handler may arrange for this strip to be destroyed.
    if (ColorEvent copy = onColorChosen_)
        copy(color);
}

void TOtherStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    auto* dialog = new QColorDialog(ToQColor(color_), window());
    dialog->setObjectName(QStringLiteral("StripColorDialog"));
    dialog->setWindowTitle(StripText(QT_TRANSLATE_NOOP("TVantorControl", "Strip colour")));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog outlives this strip when the window is rebuilt under it (a
    // card that came back, an option set from the tray's menu): the choice
    // goes to the handler, not to the strip.
    connect(dialog, &QColorDialog::colorSelected, dialog, [chosen = onColorChosen_](const QColor& color) {
        if (chosen)
            chosen(FromQColor(color));
    });
    dialog->open();
}

void TOtherStrip::dragEnterEvent(QDragEnterEvent* event) { AcceptColorDrag(event); }

void TOtherStrip::dropEvent(QDropEvent* event)
{
    if (const std::optional<uint32_t> color = TakeDroppedColor(event))
        ApplyUserColor(*color);
}

// Stacked, the name runs along the frame's top edge; side by side it reads
// upwards along the left edge, from a tenth of the height to short of the
// widgets at the top.
QRect TOtherStrip::NameBox() const
{
    const QFontMetrics metrics(font());
    if (stackVertical_)
        return QRect(QPoint(width() / 10, NameBaseline - metrics.ascent()),
                     QPoint(width() - 3 - NameGap, NameBaseline + metrics.descent()));
    return QRect(QPoint(NameBaseline - metrics.ascent(), contentBottom_ + NameGap),
                 QPoint(NameBaseline + metrics.descent(), height() - height() / 10));
}

QString TOtherStrip::ShownName() const
{
    const QRect box = NameBox();
    return QFontMetrics(font()).elidedText(QString::fromStdString(ShownNameOf(control_)), Qt::ElideRight,
                                           stackVertical_ ? box.width() : box.height());
}

// Two nested rectangles, dark above and to the left of light, so that the
// frame looks cut into the strip.
void TOtherStrip::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor fill = ToQColor(color_);
    painter.fillRect(event->rect(), fill);
    const QRect outer = stackVertical_ ? QRect(QPoint(3, 6), QPoint(width() - 4, height() - 4))
                                       : QRect(QPoint(6, 3), QPoint(width() - 4, height() - 4));
    for (const auto& [box, dark] : {std::pair{outer, true}, std::pair{outer.adjusted(1, 1, -1, -1), false}}) {
        painter.setPen(dark ? Qt::black : Qt::white);
        painter.drawPolyline(QPolygon({box.bottomLeft(), box.topLeft(), box.topRight()}));
        painter.setPen(dark ? Qt::white : Qt::black);
        painter.drawPolyline(QPolygon({box.topRight(), box.bottomRight(), box.bottomLeft()}));
    }
    painter.setFont(font());
    painter.setPen(TextColorOn(fill));
    painter.setBackground(fill);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QRect box = NameBox();
    painter.setClipRect(box);
    if (stackVertical_) {
        painter.drawText(box.left(), NameBaseline, ShownName());
    } else {
        painter.translate(NameBaseline, box.bottom());
        painter.rotate(-90);
        painter.drawText(0, 0, ShownName());
    }
}
