#include "ui/TabOrder.h"

#include "ui/VantorCtrlUnit.h"

#include <QSlider>
#include <QToolButton>

#include <algorithm>

std::vector<QWidget*> StopsOf(const TVantorControl& strip)
{
    std::vector<QWidget*> stops;
    for (QWidget* stop : {static_cast<QWidget*>(strip.TrackBarLeft()), static_cast<QWidget*>(strip.TrackBarRight()),
                          static_cast<QWidget*>(strip.ActiveEb()), static_cast<QWidget*>(strip.LockedEb())}) {
        if (stop)
            stops.push_back(stop);
    }
    return stops;
}

// Strips are made in the order of the build, which stacks the first one at
// the bottom: Qt's default order, that of creation, would run upwards. The
// chain starts at the strips' container, which comes before every strip,
// so that the first Tab in the window lands on the first control; Qt
// orders only widgets that take the focus, so the container takes it while
// the chain is made.
void ChainTabOrder(std::vector<TVantorControl*> strips, bool stackVertical)
{
    std::vector<StripStops> stops;
    for (TVantorControl* strip : strips)
        stops.emplace_back(strip, StopsOf(*strip));
    ChainTabStops(std::move(stops), stackVertical);
}

void ChainTabStops(std::vector<StripStops> strips, bool stackVertical)
{
    if (strips.empty())
        return;
    std::stable_sort(strips.begin(), strips.end(), [stackVertical](const StripStops& a, const StripStops& b) {
        return stackVertical ? a.first->y() < b.first->y() : a.first->x() < b.first->x();
    });
    QWidget* container = strips.front().first->parentWidget();
    const Qt::FocusPolicy policy = container->focusPolicy();
    container->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = container;
    for (const StripStops& strip : strips) {
        for (QWidget* stop : strip.second) {
            QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
    container->setFocusPolicy(policy);
}
