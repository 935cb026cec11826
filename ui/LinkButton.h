#pragma once
// The link button of a stereo strip: a toggle button like the switch, with
// a chain-link mark before its caption, so the two are told apart at a
// glance.

#include "ui/ToggleButton.h"

class LinkButton : public ToggleButton {
    Q_OBJECT
public:
    explicit LinkButton(QWidget* parent);

    // Where the mark is drawn, inside the button's frame.
    QRect MarkBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawMark(QPainter& painter, const QColor& color) const;
};
