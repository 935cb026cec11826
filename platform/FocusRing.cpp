/*
 * Lays a child widget over the focused sibling and paints two nested borders on it. Every focus
 * change in the application leads to Follow, which either hides the ring or fits it to the new
 * target, raises it and has it repainted.
 */
#include "platform/FocusRing.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int OuterWidth = 2;

// A border of the given width just inside area.
void DrawBorder(QPainter& painter, const QRect& area, int width, const QColor& color)
{
    painter.fillRect(QRect(area.left(), area.top(), area.width(), width), color);
    // bottom() is the last row inside the area: with height 20 and width 2 this fills rows 18 and
    // 19.
    painter.fillRect(QRect(area.left(), area.bottom() - width + 1, area.width(), width), color);
    painter.fillRect(QRect(area.left(), area.top(), width, area.height()), color);
    painter.fillRect(QRect(area.right() - width + 1, area.top(), width, area.height()), color);
}

}  // namespace

FocusRing::FocusRing(QWidget* parent) : QWidget(parent)
{
    // The ring covers its target, so clicks must pass through to it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
}

QWidget* FocusRing::Target() const
{
    return target_;
}

void FocusRing::Follow(QWidget* now)
{
    target_ = (now && now != this && now->parentWidget() == parentWidget()) ? now : nullptr;
    if (!target_) {
        hide();
        return;
    }
    setGeometry(target_->geometry());
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette colors = parentWidget()->palette();
    DrawBorder(painter, rect(), OuterWidth, colors.color(QPalette::WindowText));
    DrawBorder(painter, rect().adjusted(OuterWidth, OuterWidth, -OuterWidth, -OuterWidth), 1,
               colors.color(QPalette::Window));
}
