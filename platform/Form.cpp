#include "platform/Form.h"

#include "platform/System.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// The frame the form designs were drawn with (outer size = client size plus
// 8 x 30): a 4-pixel border and a 22-pixel title bar. It stands in until
// the window system reports the real frame, and wherever it never does
// (a display without a window manager draws no frame at all).
constexpr QMargins EstimatedFrame(4, 26, 4, 4);

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
}

bool TForm::FrameReported() const
{
    const QWindow* window = windowHandle();
    return window && !window->frameMargins().isNull();
}

QMargins TForm::FrameMargins() const
{
    return FrameReported() ? windowHandle()->frameMargins() : EstimatedFrame;
}

// Qt places a window by its frame's top-left corner (move() and pos() are
// frame positions), before and after the window system knows the frame.
int TForm::Left() const
{
    return pos().x();
}

int TForm::Top() const
{
    return pos().y();
}

int TForm::Bottom() const
{
    return ScreenHeight() - Top() - OuterHeight();
}

void TForm::SetLeft(int left)
{
    if (pendingPlacement_)
        pendingPlacement_->left = left;
    move(left, Top());
}

void TForm::SetTop(int top)
{
    pendingPlacement_.reset();
    move(Left(), top);
}

void TForm::SetBottom(int bottom)
{
    PlaceFrame(pendingPlacement_ ? pendingPlacement_->left : Left(), bottom);
}

// The top edge follows from the frame's height, which the window system may
// only tell once the window is shown: until then the placement is kept and
// made again when it does.
void TForm::PlaceFrame(int left, int bottom)
{
    move(left, ScreenHeight() - bottom - OuterHeight());
    if (FrameReported())
        pendingPlacement_.reset();
    else
        pendingPlacement_ = Placement{left, bottom};
}

bool TForm::PlacePendingFrame()
{
    if (!pendingPlacement_ || !FrameReported())
        return false;
    const Placement placement = *pendingPlacement_;
    PlaceFrame(placement.left, placement.bottom);
    return true;
}

int TForm::OuterWidth() const
{
    const QMargins frame = FrameMargins();
    return width() + frame.left() + frame.right();
}

int TForm::OuterHeight() const
{
    const QMargins frame = FrameMargins();
    return height() + frame.top() + frame.bottom();
}

void TForm::SetOuterSize(int width, int height)
{
    const QMargins frame = FrameMargins();
    resize(std::max(0, width - frame.left() - frame.right()), std::max(0, height - frame.top() - frame.bottom()));
}

int TForm::ClientWidth() const
{
    return width();
}

int TForm::ClientHeight() const
{
    return height();
}

void TForm::SetClientWidth(int width)
{
    resize(width, height());
}

void TForm::SetClientHeight(int height)
{
    resize(width(), height);
}

WindowPos TForm::FramePos() const
{
    return WindowPos{Left(), Bottom(), OuterWidth(), OuterHeight()};
}

void TForm::SetFramePos(const WindowPos& pos)
{
    SetOuterSize(pos.cx, pos.cy);
    PlaceFrame(pos.x, pos.y);
}

bool TForm::Minimized() const
{
    return setupShown_ ? isMinimized() : minimizedWanted_;
}

// Until the form is first shown the state is only remembered: Qt creates
// the native window for a state change, and a window minimised before its
// set-up resizes it is mapped normal all the same.
void TForm::SetMinimized(bool minimized)
{
    minimizedWanted_ = minimized;
    if (setupShown_)
        ApplyMinimized();
}

void TForm::ApplyMinimized()
{
    setWindowState(minimizedWanted_ ? (windowState() | Qt::WindowMinimized) : (windowState() & ~Qt::WindowMinimized));
}

void TForm::PostClose()
{
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void TForm::SetHideOnClose(bool hide)
{
    hideOnClose_ = hide;
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The frame is known once the window is exposed at the latest.
    if (!frameSeen_ && windowHandle())
        windowHandle()->installEventFilter(this);
    PlacePendingFrame();
    if (!setupShown_) {
        setupShown_ = true;
        FormOnSetupShow();
        // After the set-up, before the window is mapped: the manager
        // then maps it in that state.
        ApplyMinimized();
    }
}

void TForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    NoticeFrame();
    // A move that the pending placement overrides at once is no move of the
    // form's: the placement's own move follows.
    if (PlacePendingFrame())
        return;
    FormOnMove();
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormOnResize();
}

// Shift+F10 asks for the pop-up menu as the Menu key does (the desktops'
// convention): a context-menu request from the keyboard to the control
// with the focus, at its middle, which travels up to the form unless the
// control has a menu of its own.
void TForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F10 || event->modifiers() != Qt::ShiftModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    QWidget* target = focusWidget() ? focusWidget() : this;
    const QPoint middle = target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, target->mapToGlobal(middle), event->modifiers());
    QCoreApplication::sendEvent(target, &request);
}

void TForm::AfterFirstPaint(std::function<void()> step)
{
    afterFirstPaint_ = std::move(step);
}

void TForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (afterFirstPaint_)
        QMetaObject::invokeMethod(this, std::exchange(afterFirstPaint_, nullptr), Qt::QueuedConnection);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        NoticeFrame();
    return QWidget::eventFilter(watched, event);
}

void TForm::NoticeFrame()
{
    if (frameSeen_ || !FrameReported())
        return;
    frameSeen_ = true;
    windowHandle()->removeEventFilter(this);
    FormOnFrameReported();
}

void TForm::closeEvent(QCloseEvent* event)
{
    CloseAction action = hideOnClose_ ? CloseAction::Hide : CloseAction::Close;
    FormOnClose(action);
    if (action == CloseAction::Hide) {
        event->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(event);
}
