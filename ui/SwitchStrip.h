#pragma once
// TSwitchStrip, the strip of a switch that belongs to no channel ("IEC958
// Playback Switch", "Loopback Mixing"): an "On"/"Off" button per value in
// the look of a channel's switch, linked where it has two.

#include "ui/OtherStrip.h"

#include <vector>

class LinkButton;
class QToolButton;

class TSwitchStrip : public TOtherStrip {
    Q_OBJECT
public:
    TSwitchStrip(QWidget* owner, const OtherControl& control, bool stackVertical, uint32_t color);
    ~TSwitchStrip() override;

    static QSize SizeFor(int32_t values, bool stackVertical);

    int32_t Value(int32_t channel) const override;
    void SetValue(int32_t channel, int32_t value) override;

    QToolButton* Button(int32_t channel) const { return buttons_[static_cast<std::size_t>(channel)]; }
    LinkButton* Link() const { return link_; }  // null unless the switch has two values
    bool Linked() const;

protected:
    QString ValueText() const override;

private:
    std::vector<QToolButton*> buttons_;
    LinkButton* link_ = nullptr;

    void Clicked(int32_t channel);
};
