/*
 * Draws one label per value of a control and recolours it as values arrive. The values themselves
 * stay in the base strip's control record: SetValue stores one there, and ShowLamp and ValueText
 * read it back. Nothing here raises the change event, so a new value alters only the display.
 */
#include "ui/LampStrip.h"

#include "ui/StripLook.h"

#include <QLabel>

namespace {

// The lamp's own colours, the same on every strip colour: green lit, dark
// grey out, each with a frame that stands out from either.
const QString LitStyle = QStringLiteral("QLabel { background: #00E000; color: black; border: 1px solid #004000; border-radius: 9px; }");
const QString OutStyle = QStringLiteral("QLabel { background: #505050; color: white; border: 1px solid #202020; border-radius: 9px; }");

}  // namespace

QSize TLampStrip::SizeFor(int32_t values, bool stackVertical)
{
    // Two values give 24 * 2 + 24 = 72 pixels; the max keeps room for one row, 48 pixels, when
    // there are no values. Side by side the size is fixed, whatever the count.
    if (stackVertical)
        return {280, RowHeight * std::max(values, 1) + 24};
    return {48, 280};
}

TLampStrip::TLampStrip(QWidget* owner, const OtherControl& control, bool stackVertical, uint32_t color)
    : TOtherStrip(owner, control, stackVertical, color, SizeFor(static_cast<int32_t>(control.values.size()), stackVertical))
{
    const QSize size = stackVertical ? QSize(32, 20) : QSize(28, 20);
    const int left = stackVertical ? 240 : 14;
    for (int32_t channel = 0; channel < ValueCount(); ++channel) {
        auto* lamp = new QLabel(this);
        lamp->setObjectName(QStringLiteral("Lamp%1").arg(channel));
        lamp->setAlignment(Qt::AlignCenter);
        lamp->setGeometry(QRect(QPoint(left, FirstRow + RowHeight * channel), size));
        // A screen reader reaches it by Tab like any value, and reads it.
        lamp->setFocusPolicy(Qt::TabFocus);
        lamps_.push_back(lamp);
        tabStops_.push_back(lamp);
        // Needs the lamp in lamps_ already, since ShowLamp looks it up there by channel.
        ShowLamp(channel);
    }
    // NameBox starts the sideways name just below this: two lamps give 18 + 48 = 66.
    contentBottom_ = FirstRow + RowHeight * ValueCount();
    ShowTooltip();
}

TLampStrip::~TLampStrip() = default;

int32_t TLampStrip::Value(int32_t channel) const
{
    return Control().values[static_cast<std::size_t>(channel)];
}

void TLampStrip::SetValue(int32_t channel, int32_t value)
{
    // Any non-zero value is stored as 1.
    Remember(channel, value != 0 ? 1 : 0);
    ShowLamp(channel);
    ShowTooltip();
}

void TLampStrip::ShowLamp(int32_t channel)
{
    QLabel* lamp = Lamp(channel);
    const bool lit = Value(channel) != 0;
    lamp->setText(OnOffText(lit));
    lamp->setStyleSheet(lit ? LitStyle : OutStyle);
    lamp->setAccessibleName(ValueName(channel) + QStringLiteral(": ") + OnOffText(lit));
}

QString TLampStrip::ValueText() const
{
    QStringList states;
    for (int32_t channel = 0; channel < ValueCount(); ++channel)
        states << OnOffText(Value(channel) != 0);
    return states.join(QStringLiteral(" / "));
}
