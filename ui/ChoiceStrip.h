#pragma once
// TChoiceStrip, the strip of an enumerated control: a drop-down list of its
// items per value, linked like a stereo volume's sliders where it has two;
// a choice the card alone sets is a list that cannot be opened.

#include "ui/OtherStrip.h"

#include <vector>

class QComboBox;
class LinkButton;

class TChoiceStrip : public TOtherStrip {
    Q_OBJECT
public:
    TChoiceStrip(QWidget* owner, const OtherControl& control, bool stackVertical);
    ~TChoiceStrip() override;

    static QSize SizeFor(int32_t values, bool stackVertical);

    int32_t Value(int32_t channel) const override;
    void SetValue(int32_t channel, int32_t value) override;

    QComboBox* List(int32_t channel) const { return lists_[static_cast<std::size_t>(channel)]; }
    LinkButton* Link() const { return link_; }  // null unless the control has two values
    bool Linked() const;

protected:
    QString ValueText() const override;

private:
    std::vector<QComboBox*> lists_;
    LinkButton* link_ = nullptr;

    void Chosen(int32_t channel, int index);
};
