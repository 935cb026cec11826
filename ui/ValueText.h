#pragma once
// A slider's value as its strip paints it: a box of the strip, the text
// and the font it is drawn in. Not a widget of its own: a card of a
// thousand strips would otherwise make a thousand label widgets, each with
// its own state, font and place in the focus and accessibility trees.

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

class ValueText {
public:
    // room: the width the text may take from its aligned edge, where the
    // box overlaps another's (at most the box's width).
    ValueText(const QRect& box, Qt::Alignment alignment, int room) : box_(box), alignment_(alignment), room_(room) {}

    // What the strip shows and where, as a label widget would answer.
    const QString& text() const { return text_; }
    const QRect& geometry() const { return box_; }
    QFont font() const { return font_; }
    Qt::Alignment alignment() const { return alignment_; }

    // Shows a value's text in the strip's font, or a smaller one where a
    // wide number (-10239) would not fit its room; true when the text changed.
    bool Show(QString text, const QFont& stripFont);
    // Draws the text into the strip as a label of the strip would: its
    // text colour, clipped to the box.
    void Paint(QPainter& painter, const QWidget& strip) const;

private:
    QRect box_;
    Qt::Alignment alignment_;
    int room_;
    QString text_;
    QFont font_;
};
