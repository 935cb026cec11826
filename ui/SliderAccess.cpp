/*
 * Answers accessibility queries for a QSlider by reading the widget live, and passes a value on to
 * it only while it is enabled.
 */
#include "ui/SliderAccess.h"

#include <QSlider>

SliderAccess::SliderAccess(QSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

QSlider* SliderAccess::Slider() const
{
    return static_cast<QSlider*>(widget());
}

void* SliderAccess::interface_cast(QAccessible::InterfaceType type)
{
    // The caller casts the void* back to the value interface, so it must point at that base, which
    // lies at another address than the widget base.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString SliderAccess::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return QString::number(Slider()->value());
    return QAccessibleWidget::text(kind);
}

QVariant SliderAccess::currentValue() const
{
    return Slider()->value();
}

void SliderAccess::setCurrentValue(const QVariant& value)
{
    // setValue keeps the number within the slider's range.
    if (Slider()->isEnabled())
        Slider()->setValue(value.toInt());
}

QVariant SliderAccess::maximumValue() const
{
    return Slider()->maximum();
}

QVariant SliderAccess::minimumValue() const
{
    return Slider()->minimum();
}

QVariant SliderAccess::minimumStepSize() const
{
    return Slider()->singleStep();
}
