/*
 * Builds one drop-down list per value of a control and keeps the two directions of change apart. A
 * choice by the user travels from the list's activated signal through Chosen to UserSet, together
 * with the link state of that moment. A value from the card comes in through SetValue, which moves
 * the list silently and passes the value to Remember. The lists of a strip take their entries from
 * one model, so an index means the same item in each channel.
 */
#include "ui/ChoiceStrip.h"

#include "ui/LinkButton.h"
#include "ui/StripLook.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringListModel>

namespace {

constexpr int StackedWidth = 280;
constexpr int ColumnWidth = 128;
constexpr int ColumnHeight = 280;

}  // namespace

QSize TChoiceStrip::SizeFor(int32_t values, bool stackVertical)
{
    // Only the stacked layout grows with the count; no values still get one row.
    if (stackVertical)
        return {StackedWidth, RowHeight * std::max(values, 1) + 24};
    return {ColumnWidth, ColumnHeight};
}

QStringListModel* ItemModel(const std::vector<std::string>& items, QObject* owner)
{
    QStringList names;
    for (const std::string& item : items)
        names << QString::fromStdString(item);
    return new QStringListModel(names, owner);
}

TChoiceStrip::TChoiceStrip(QWidget* owner, const OtherControl& control, bool stackVertical, uint32_t color, QAbstractItemModel* items)
    : TOtherStrip(owner, control, stackVertical, color, SizeFor(static_cast<int32_t>(control.values.size()), stackVertical))
{
    const OtherControl& c = Control();
    // A combo box does not own a model set on it, so a passed one must outlive its use here; the
    // fallback belongs to the strip.
    if (!items)
        items = ItemModel(control.items, this);
    // A column list spans 128 - 14 - 8 = 106 pixels, which leaves 14 free on the left and 8 on the
    // right.
    const int listWidth = stackVertical ? 200 : ColumnWidth - 14 - 8;
    for (int32_t channel = 0; channel < ValueCount(); ++channel) {
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("ChoiceList%1").arg(channel));
        list->setModel(items);
        list->setFocusPolicy(Qt::StrongFocus);
        list->setGeometry(stackVertical ? 8 : 14, FirstRow + RowHeight * channel, listWidth, 22);
        list->setCurrentIndex(c.values[static_cast<std::size_t>(channel)]);
        list->setEnabled(!c.readOnly);
        list->setAccessibleName(ValueName(channel));
        // activated, not currentIndexChanged: the read-back's changes raise nothing.
        connect(list, &QComboBox::activated, this, [this, channel](int index) { Chosen(channel, index); });
        lists_.push_back(list);
        tabStops_.push_back(list);
    }
    contentBottom_ = FirstRow + RowHeight * ValueCount();
    if (ValueCount() == 2 && !c.readOnly) {
        link_ = new LinkButton(this);
        link_->setObjectName(QStringLiteral("LockedEb"));
        link_->setCheckable(true);
        link_->setToolButtonStyle(Qt::ToolButtonTextOnly);
        link_->setAccessibleName(StripText(QT_TRANSLATE_NOOP("TVantorControl", "%1 link")).arg(accessibleName()));
        if (stackVertical) {
            link_->setGeometry(240, FirstRow, 32, 20);
        } else {
            link_->setGeometry(14, contentBottom_, 28, 20);
            contentBottom_ += RowHeight;
        }
        // Equal values start linked. setChecked raises no clicked, so the next call sets the look.
        link_->setChecked(c.values[0] == c.values[1]);
        ShowOnOff(link_, Color());
        connect(link_, &QToolButton::clicked, this, [this] { ShowOnOff(link_, Color()); });
        tabStops_.push_back(link_);
    }
    ShowTooltip();
}

TChoiceStrip::~TChoiceStrip() = default;

bool TChoiceStrip::Linked() const
{
    return link_ && link_->isChecked();
}

int32_t TChoiceStrip::Value(int32_t channel) const
{
    return List(channel)->currentIndex();
}

void TChoiceStrip::SetValue(int32_t channel, int32_t value)
{
    QComboBox* list = List(channel);
    const QSignalBlocker quiet(list);
    // An item past the list (a driver that grew its items) is shown as none.
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
    // Remember gets the value as it came, even where the list cannot show it: with 3 items, a 5
    // sets index -1 but passes on 5.
    Remember(channel, value);
    ShowTooltip();
}

QString TChoiceStrip::ValueText() const
{
    QStringList chosen;
    for (const QComboBox* list : lists_)
        chosen << list->currentText();
    return chosen.join(QStringLiteral(" / "));
}

void TChoiceStrip::Chosen(int32_t channel, int index)
{
    UserSet(channel, index, Linked());
}
