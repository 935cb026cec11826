/*
 * Show keeps a text with its fitted font and reports whether either changed, so the caller
 * repaints only then; Paint draws both through the strip's style.
 */
#include "ui/ValueText.h"

#include "platform/Fonts.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

bool ValueText::Show(QString text, const QFont& stripFont)
{
    if (text == text_ && font_ == FontToFit(stripFont, text, room_))
        return false;
    // Fitted before the move below, which leaves text unspecified.
    font_ = FontToFit(stripFont, text, room_);
    text_ = std::move(text);
    return true;
}

void ValueText::Paint(QPainter& painter, const QWidget& strip) const
{
    QStyleOption option;
    option.initFrom(&strip);
    painter.save();
    painter.setClipRect(box_, Qt::IntersectClip);
    painter.setFont(font_);
    // Keeps a minus sign ahead of its digits in right-to-left layouts.
    const int flags = static_cast<int>(alignment_) | Qt::TextForceLeftToRight;
    strip.style()->drawItemText(&painter, box_, flags, option.palette, strip.isEnabled(), text_,
                                QPalette::WindowText);
    painter.restore();
}
