/*
 * Builds a strip of toggle buttons, one for each value of a control, with a link button when there
 * are exactly two. A user's click goes to Clicked, which repaints the button and passes the new
 * value and the link's state to the base class through UserSet. Values read back come in through
 * SetValue, which changes the button without raising clicked, so they do not come round as the
 * user's own.
 */
#include "ui/SwitchStrip.h"

#include "ui/LinkButton.h"
#include "ui/StripLook.h"
#include "ui/ToggleButton.h"

#include <QToolButton>

namespace {

constexpr int StackedWidth = 280;
constexpr int ColumnWidth = 48;
constexpr int ColumnHeight = 280;

QToolButton* MakeToggle(QToolButton* button, const QString& name, QRect place)
{
    button->setObjectName(name);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setGeometry(place);
    return button;
}

}  // namespace

// Stacked, the height grows by a row per value, and a control without values still gets one row.
// Side by side the size is the same for any number of values.
QSize TSwitchStrip::SizeFor(int32_t values, bool stackVertical)
{
    if (stackVertical)
        return {StackedWidth, RowHeight * std::max(values, 1) + 24};
    return {ColumnWidth, ColumnHeight};
}

// Stacked, the buttons stand where a channel's switch does, one row per
// value, and the link before the first; side by side they stand in rows at
// the top of the column, the link below them.
TSwitchStrip::TSwitchStrip(QWidget* owner, const OtherControl& control, bool stackVertical, uint32_t color)
    : TOtherStrip(owner, control, stackVertical, color, SizeFor(static_cast<int32_t>(control.values.size()), stackVertical))
{
    const QSize button = stackVertical ? QSize(32, 20) : QSize(28, 20);
    // Stacked, a button runs from 240 to 272 of the 280 wide strip; in a column it runs from 14 to
    // 42 of 48.
    const int left = stackVertical ? 240 : 14;
    for (int32_t channel = 0; channel < ValueCount(); ++channel) {
        QToolButton* b = MakeToggle(new ToggleButton(this), QStringLiteral("ActiveEb%1").arg(channel),
                                    QRect(QPoint(left, FirstRow + RowHeight * channel), button));
        b->setChecked(Control().values[static_cast<std::size_t>(channel)] != 0);
        b->setAccessibleName(StripText(QT_TRANSLATE_NOOP("TVantorControl", "%1 switch")).arg(ValueName(channel)));
        ShowOnOff(b, Color());
        // clicked, not toggled: the read-back's changes raise nothing.
        connect(b, &QToolButton::clicked, this, [this, channel] { Clicked(channel); });
        buttons_.push_back(b);
        tabStops_.push_back(b);
    }
    contentBottom_ = FirstRow + RowHeight * ValueCount();
    if (ValueCount() == 2) {
        // Stacked, the link starts at 240 - 36 = 204 and is 32 wide, which leaves a gap of 4
        // before the first button.
        const QPoint place = stackVertical ? QPoint(left - 36, FirstRow) : QPoint(left, contentBottom_);
        // MakeToggle returns the very button it was given, so the cast only restores the type made
        // here.
        link_ = static_cast<LinkButton*>(MakeToggle(new LinkButton(this), QStringLiteral("LockedEb"), QRect(place, button)));
        link_->setAccessibleName(StripText(QT_TRANSLATE_NOOP("TVantorControl", "%1 link")).arg(accessibleName()));
        // The link starts down when both values are equal, so values that differ are not tied
        // together from the start.
        link_->setChecked(Control().values[0] == Control().values[1]);
        ShowOnOff(link_, Color());
        connect(link_, &QToolButton::clicked, this, [this] { ShowOnOff(link_, Color()); });
        tabStops_.push_back(link_);
        if (!stackVertical)
            contentBottom_ += RowHeight;
    }
    ShowTooltip();
}

TSwitchStrip::~TSwitchStrip() = default;

bool TSwitchStrip::Linked() const
{
    return link_ && link_->isChecked();
}

int32_t TSwitchStrip::Value(int32_t channel) const
{
    return Button(channel)->isChecked() ? 1 : 0;
}

// Any value but 0 shows as "On" and is remembered as 1, the same number Value gives for a button
// that is down.
void TSwitchStrip::SetValue(int32_t channel, int32_t value)
{
    Button(channel)->setChecked(value != 0);
    ShowOnOff(Button(channel), Color());
    Remember(channel, value != 0 ? 1 : 0);
    ShowTooltip();
}

QString TSwitchStrip::ValueText() const
{
    QStringList states;
    for (const QToolButton* b : buttons_)
        states << OnOffText(b->isChecked());
    return states.join(QStringLiteral(" / "));
}

// Qt has already flipped the button when clicked arrives, so Value reads the new state.
void TSwitchStrip::Clicked(int32_t channel)
{
    ShowOnOff(Button(channel), Color());
    UserSet(channel, Value(channel), Linked());
}
