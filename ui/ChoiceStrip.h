#pragma once
// TChoiceStrip, the strip of an enumerated control: a drop-down list of its
// items per value, linked like a stereo volume's sliders where it has two;
// a choice the card alone sets is a list that cannot be opened.

#include "ui/OtherStrip.h"

#include <vector>

class QAbstractItemModel;
class QComboBox;
class LinkButton;

class QObject;
class QStringListModel;

// The item names as a list model, owned by owner.
QStringListModel* ItemModel(const std::vector<std::string>& items, QObject* owner);

class TChoiceStrip : public TOtherStrip {
    Q_OBJECT
public:
    // items: the control's item names as a list model, which lists of the
    // same items may share (a routing matrix has dozens of inputs with the
    // same sources); one of the strip's own without.
    TChoiceStrip(QWidget* owner, const OtherControl& control, bool stackVertical, uint32_t color,
                 QAbstractItemModel* items = nullptr);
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
