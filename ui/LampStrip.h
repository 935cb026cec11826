#pragma once
// TLampStrip, the strip of a read-only switch such as a jack's detection: a
// lamp per value, lit while the card reports it on, never written.

#include "ui/OtherStrip.h"

#include <vector>

class QLabel;

class TLampStrip : public TOtherStrip {
    Q_OBJECT
public:
    TLampStrip(QWidget* owner, const OtherControl& control, bool stackVertical, uint32_t color);
    ~TLampStrip() override;

    static QSize SizeFor(int32_t values, bool stackVertical);

    int32_t Value(int32_t channel) const override;
    void SetValue(int32_t channel, int32_t value) override;

    QLabel* Lamp(int32_t channel) const { return lamps_[static_cast<std::size_t>(channel)]; }

protected:
    QString ValueText() const override;

private:
    std::vector<QLabel*> lamps_;

    void ShowLamp(int32_t channel);
};
