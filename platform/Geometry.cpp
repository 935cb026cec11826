#include "platform/Geometry.h"

#include <QEvent>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {

// Where a child placed by its Bottom keeps that Bottom. Qt measures y down
// from the parent's top edge, so the child has to be moved whenever its
// parent's or its own height changes; the value stays authoritative while
// Qt holds back the resize events of hidden widgets.
constexpr char BottomProperty[] = "korbelloBottom";
constexpr char KeeperName[] = "korbelloBottomKeeper";

int ParentHeight(const QWidget* child)
{
    if (const QWidget* parent = child->parentWidget())
        return parent->height();
    const QScreen* screen = child->screen();
    return screen ? screen->geometry().height() : 0;
}

void PlaceByBottom(QWidget* child, int bottom)
{
    child->move(child->x(), ParentHeight(child) - bottom - child->height());
}

void ReapplyBottom(QWidget* widget)
{
    const QVariant bottom = widget->property(BottomProperty);
    if (bottom.isValid())
        PlaceByBottom(widget, bottom.toInt());
}

// Watches one widget: when it is resized, it and its children placed by
// their Bottom are moved back to it.
class BottomKeeper : public QObject {
public:
    explicit BottomKeeper(QWidget* watched) : QObject(watched)
    {
        setObjectName(KeeperName);
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == parent()) {
            auto* widget = static_cast<QWidget*>(watched);
            ReapplyBottom(widget);
            for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                ReapplyBottom(child);
        }
        return false;
    }
};

void EnsureKeeper(QWidget* widget)
{
    if (!widget->findChild<QObject*>(KeeperName, Qt::FindDirectChildrenOnly))
        new BottomKeeper(widget);  // owned by the widget it watches
}

}  // namespace

int Left(const QWidget* child)
{
    return child->x();
}

int Bottom(const QWidget* child)
{
    const QVariant bottom = child->property(BottomProperty);
    if (bottom.isValid())
        return bottom.toInt();
    return ParentHeight(child) - child->y() - child->height();
}

void SetLeft(QWidget* child, int left)
{
    child->move(left, child->y());
}

void SetBottom(QWidget* child, int bottom)
{
    child->setProperty(BottomProperty, bottom);
    EnsureKeeper(child);
    if (QWidget* parent = child->parentWidget())
        EnsureKeeper(parent);
    PlaceByBottom(child, bottom);
}

void SetLeftBottom(QWidget* child, int left, int bottom)
{
    SetLeft(child, left);
    SetBottom(child, bottom);
}

void PlaceLeftBottom(QWidget* child, int left, int bottom)
{
    child->move(left, ParentHeight(child) - bottom - child->height());
}

void SuspendDrawing(QWidget* window)
{
    window->setUpdatesEnabled(false);
}

void ResumeDrawing(QWidget* window)
{
    window->setUpdatesEnabled(true);
    window->update();
}

int ScaleRoundingLoss(const QWidget* window)
{
    const qreal ratio = window->devicePixelRatioF();
    return ratio == std::floor(ratio) ? 0 : 1;
}
