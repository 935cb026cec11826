#include "ui/WindowSizing.h"

#include "platform/Form.h"
#include "platform/Geometry.h"
#include "platform/System.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

WindowSizing::WindowSizing(TForm& window) : window_(window), scrollArea_(new QScrollArea(&window)), panel_(new QWidget)
{
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(false);
    // Tab goes to the strips' controls; the area scrolls to the one focused.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    // A bar only where the strips do not fit, in either direction.
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->setWidget(panel_);
}

int WindowSizing::VerticalScrollBarWidth() const
{
    return scrollArea_->verticalScrollBar()->sizeHint().width() + ScaleRoundingLoss(&window_);
}

int WindowSizing::HorizontalScrollBarHeight() const
{
    return scrollArea_->horizontalScrollBar()->sizeHint().height() + ScaleRoundingLoss(&window_);
}

void WindowSizing::SetPanelLimits()
{
    const QRect area = AvailableArea();
    const QMargins frame = window_.FrameMargins();
    panelHeightLimit_ = area.height() - frame.top() - frame.bottom();
    panelWidthLimit_ = area.width() - frame.left() - frame.right();
}

void WindowSizing::FitToContent(Extent content, bool stackVertical, int32_t& storedExtent)
{
    panel_->setGeometry(0, 0, content.width, content.height);
    SetPanelLimits();
    if (stackVertical) {
        const WindowExtent window = PlanWindowExtent(content.height, panelHeightLimit_, storedExtent);
        maxPanelHeight_ = window.maxPanel;
        if (window.storedUsed)
            storedExtent = -1;
        window_.resize(std::min(VerticalScrollBarWidth() + content.width, panelWidthLimit_), window.extent);
    } else {
        const WindowExtent window = PlanWindowExtent(content.width, panelWidthLimit_, storedExtent);
        maxPanelWidth_ = window.maxPanel;
        if (window.storedUsed)
            storedExtent = -1;
        window_.resize(window.extent, std::min(HorizontalScrollBarHeight() + content.height, panelHeightLimit_));
    }
}

bool WindowSizing::Resized()
{
    scrollArea_->setGeometry(0, 0, window_.ClientWidth(), window_.ClientHeight());
    return frameRule_.ResizeArrived();
}

void WindowSizing::CheckFrame(bool stackVertical)
{
    const Extent allowed{stackVertical ? panel_->width() + VerticalScrollBarWidth() : maxPanelWidth_,
                         stackVertical ? maxPanelHeight_ : panel_->height() + HorizontalScrollBarHeight()};
    if (const auto restored =
            frameRule_.Check(window_.FramePos(), {window_.ClientWidth(), window_.ClientHeight()}, allowed))
        window_.SetFramePos(*restored);

    panel_->move(0, 0);
    scrollArea_->verticalScrollBar()->setValue(0);
    scrollArea_->horizontalScrollBar()->setValue(0);
}

void WindowSizing::FrameMoved()
{
    frameRule_.Moved(window_.FramePos());
}

// The frame the rule accepted was taken in another frame (at first the
// estimate the form designs assume): a new frame is no resize by the user,
// and the frame as it now stands is the accepted one.
void WindowSizing::FrameChanged()
{
    frameRule_.Accept(window_.FramePos());
}
