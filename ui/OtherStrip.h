#pragma once
// TOtherStrip, what the strips of the controls no channel shows have in
// common: the etched frame in the strip colour, the control's name in the
// frame's edge (cut with an ellipsis where it does not fit, whole in the
// tooltip), the screen reader's name, and the colour a user gives it by a
// double-click or a dropped colour. Each kind adds its own widgets, one per
// value of the control, stacked down from the top of the strip.

#include "engine/OtherStrip.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QMouseEvent;
class QPaintEvent;

class TOtherStrip : public QWidget, public OtherStrip {
    Q_OBJECT
public:
    // A value the user set: the strip's control, the value, its channel.
    using ChangeEvent = std::function<void(TOtherStrip* sender, int32_t id, int32_t value, int32_t channel)>;
    // The user gave the strip a colour, in the program's encoding.
    using ColorEvent = std::function<void(uint32_t color)>;

    ~TOtherStrip() override;

    int32_t ControlId() const override { return control_.id; }
    OtherKind Kind() const override { return control_.kind; }
    bool ReadOnly() const override { return control_.readOnly; }
    int32_t ValueCount() const override { return static_cast<int32_t>(control_.values.size()); }
    bool StackVertical() const { return stackVertical_; }
    // The control as built, with the values as they now stand (a choice's
    // item names are in its lists only).
    const OtherControl& Control() const { return control_; }

    void SetOnChange(ChangeEvent event) { onChange_ = std::move(event); }
    void SetOnColorChosen(ColorEvent event) { onColorChosen_ = std::move(event); }
    // As a user does: raises the colour event.
    void ApplyUserColor(uint32_t color);

    // The name as drawn, and the box it is drawn in.
    QString ShownName() const;
    QRect NameBox() const;
    // The widgets Tab stops at, top to bottom.
    const std::vector<QWidget*>& TabStops() const { return tabStops_; }

    // The place of the widget of value `channel` in a strip of either
    // stacking: rows from the top, below the name's edge.
    static constexpr int RowHeight = 24;
    static constexpr int FirstRow = 18;

protected:
    // color: the strips' colour, in the program's encoding.
    TOtherStrip(QWidget* owner, const OtherControl& control, bool stackVertical, uint32_t color, QSize size);
    uint32_t Color() const { return color_; }

    // The screen reader's name of the widget of one value: the control's
    // name, with "left" and "right" or the value's number where it has more.
    QString ValueName(int32_t channel) const;
    // Shown under the whole name in the tooltip: the values as they stand.
    virtual QString ValueText() const = 0;
    void ShowTooltip();
    void RaiseChange(int32_t value, int32_t channel);
    // The user set a value: with linked, the other of two values follows
    // first and is raised first, as a linked slider is.
    void UserSet(int32_t channel, int32_t value, bool linked);
    // The user's values reach the record the strip was made from.
    void Remember(int32_t channel, int32_t value);

    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Where the widgets end: below it (stacked) or above (side by side), the
    // frame's edge carries the name.
    int contentBottom_ = 0;
    std::vector<QWidget*> tabStops_;  // filled by each kind as it makes its widgets

private:
    OtherControl control_;
    bool stackVertical_;
    uint32_t color_;
    ChangeEvent onChange_;
    ColorEvent onColorChosen_;
};
