/*
 * Paints a strip's widgets in a given colour with black or white text to suit it, gives their
 * translated captions, and takes colours dropped on them. A toggle goes through ShowOnOff, which
 * sets caption and colours together from its checked state.
 */
#include "ui/StripLook.h"

#include "platform/Colors.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>
#include <QWidget>

namespace {

constexpr uint32_t DownGreen = 0x00FF00u;

// The weights add up to 1000, so the result stays within 0 to 255. The green of a button that is
// down gives 587 * 255 / 1000 = 149, which is above 128 and gets black text.
int Luma(const QColor& color)
{
    return (299 * color.red() + 587 * color.green() + 114 * color.blue()) / 1000;
}

}  // namespace

QColor TextColorOn(const QColor& fill)
{
    return Luma(fill) < 128 ? Qt::white : Qt::black;
}

void SetStripColors(QWidget* widget, QPalette::ColorRole fillRole, QPalette::ColorRole textRole, const QColor& fill)
{
    QPalette palette = widget->palette();
    palette.setColor(fillRole, fill);
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, textRole, TextColorOn(fill));
    widget->setPalette(palette);
}

QString StripText(const char* text)
{
    return QCoreApplication::translate("TVantorControl", text);
}

QString OnOffText(bool on)
{
    return on ? StripText(QT_TRANSLATE_NOOP("TVantorControl", "On")) : StripText(QT_TRANSLATE_NOOP("TVantorControl", "Off"));
}

void ShowOnOff(QToolButton* button, uint32_t upColor)
{
    const bool down = button->isChecked();
    button->setText(OnOffText(down));
    SetStripColors(button, QPalette::Button, QPalette::ButtonText, ToQColor(down ? DownGreen : upColor));
}

void AcceptColorDrag(QDropEvent* event)
{
    if (event->mimeData()->hasColor())
        event->acceptProposedAction();
}

std::optional<uint32_t> TakeDroppedColor(QDropEvent* event)
{
    const QColor color = qvariant_cast<QColor>(event->mimeData()->colorData());
    // Data without a colour converts to an invalid QColor; the drop is then left unaccepted.
    if (!color.isValid())
        return std::nullopt;
    event->acceptProposedAction();
    return FromQColor(color);
}
