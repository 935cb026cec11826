#pragma once
// What a screen reader sees of a strip's slider: its value, range and step,
// and a value it may set only where the user may move the slider. A strip
// whose volume the card's hardware sets has its sliders disabled; Qt's own
// interface would move them all the same, though the card never changes.

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class QSlider;

class SliderAccess : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccess(QSlider* slider);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QSlider* Slider() const;
};
