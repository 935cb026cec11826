#include "ui/LinkButton.h"

#include "platform/Fonts.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// The frame the styles draw round a tool button, and the mark's width.
constexpr int FrameWidth = 2;
constexpr int MarkWidth = 10;

}  // namespace

LinkButton::LinkButton(QWidget* parent) : ToggleButton(parent)
{
}

QRect LinkButton::MarkBox() const
{
    const QRect inside = rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    return QRect(inside.left() + 1, inside.top(), MarkWidth, inside.height());
}

// The style draws the button without its caption; the mark and the caption
// share the room inside, the caption in a smaller size if it must.
void LinkButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const QColor textColor = option.palette.color(QPalette::ButtonText);
    DrawMark(painter, textColor);
    const QRect mark = MarkBox();
    const QRect captionBox(QPoint(mark.right() + 1, mark.top()), QPoint(width() - 1 - FrameWidth, mark.bottom()));
    painter.setFont(FontToFit(font(), caption, captionBox.width()));
    painter.setPen(textColor);
    painter.drawText(captionBox, Qt::AlignCenter, caption);
}

// Two links of a chain, one through the other, slanting up to the right.
void LinkButton::DrawMark(QPainter& painter, const QColor& color) const
{
    const QRectF box = MarkBox();
    const qreal length = std::min(box.width(), box.height()) * 0.95;
    const QSizeF link(length * 0.62, length * 0.36);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    painter.rotate(-45);
    painter.setPen(QPen(color, 1.3));
    painter.setBrush(Qt::NoBrush);
    const qreal radius = link.height() / 2;
    painter.drawRoundedRect(QRectF(QPointF(-length / 2, -radius), link), radius, radius);
    painter.drawRoundedRect(QRectF(QPointF(length / 2 - link.width(), -radius), link), radius, radius);
    painter.restore();
}
