#include "platform/Form.h"

#include "platform/System.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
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

void OpenPopupMenu(QMenu* menu, const QPoint& globalPos, bool fromKeyboard)
{
    menu->popup(globalPos);
    if (fromKeyboard && !menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().front());
}

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
}

// Qt answers an unframed window's margins from the window tree, which can
// give nonsense (negative margins) before the manager has framed it.
bool TForm::FrameReported() const
{
    const QWindow* window = windowHandle();
    if (!window)
        return false;
    const QMargins frame = window->frameMargins();
    return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
}

QMargins TForm::FrameMargins() const
{
    return FrameReported() ? windowHandle()->frameMargins() : EstimatedFrame;
}

QMargins TForm::ReportedFrame() const
{
    return FrameReported() ? windowHandle()->frameMargins() : QMargins();
}

// The form's place is its frame's corner: the client's corner less the
// frame the window system reported. The form places its client itself,
// since Qt takes a move for the client's corner while the native window is
// not yet framed, and the frame would lie above and left of the place.
int TForm::Left() const
{
    return geometry().x() - ReportedFrame().left();
}

int TForm::Top() const
{
    return geometry().y() - ReportedFrame().top();
}

int TForm::Bottom() const
{
    return ScreenHeight() - Top() - OuterHeight();
}

void TForm::SetLeft(int left)
{
    Placement placement = place_;
    placement.left = left;
    PlaceFrame(placement);
}

void TForm::SetTop(int top)
{
    PlaceFrame(Placement{place_.left, top, false});
}

void TForm::SetBottom(int bottom)
{
    PlaceFrame(Placement{place_.left, bottom, true});
}

// The client goes where the frame reported so far puts the frame's corner;
// a frame reported later, or a different one, moves it again (FollowFrame).
void TForm::PlaceFrame(const Placement& placement)
{
    place_ = placement;
    const int top = placement.fromBottom ? ScreenHeight() - placement.edge - OuterHeight() : placement.edge;
    placedWith_ = ReportedFrame();
    placing_ = true;
    setGeometry(QRect(QPoint(placement.left + placedWith_.left(), top + placedWith_.top()), size()));
    placing_ = false;
}

// The frame's corner stays where the form was placed when the window
// system reports a frame, or another one: it does so only once the window
// is managed, and Qt may answer with a stale frame first. Qt turns a
// minimised window normal when it moves it, so an iconic window follows
// its frame when it is shown again.
bool TForm::FollowFrame()
{
    if (ReportedFrame() == placedWith_ || isMinimized())
        return false;
    PlaceFrame(place_);
    FormOnFrameChanged();
    return true;
}

// The frame as far inside the available area as it fits; a frame larger
// than the area keeps its title bar and left edge in it.
void TForm::KeepOnScreen()
{
    const Placement wanted = place_;
    const int wantedTop = wanted.fromBottom ? ScreenHeight() - wanted.edge - OuterHeight() : wanted.edge;
    const QRect area = AvailableArea();
    const int left = std::max(area.left(), std::min(wanted.left, area.right() + 1 - OuterWidth()));
    const int top = std::max(area.top(), std::min(wantedTop, area.bottom() + 1 - OuterHeight()));
    if (left != wanted.left || top != wantedTop)
        PlaceFrame(Placement{left, top, false});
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
    PlaceFrame(Placement{pos.x, pos.y, true});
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
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    FollowFrame();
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
    if (!placing_) {
        // A move that following the frame overrides at once is no move of
        // the form's: the placement's own move follows.
        if (FollowFrame())
            return;
        // Moved by the user or the manager. Before the window is first
        // exposed the window system's moves are its mapping (Qt reports a
        // reparented window at 0,0 for a moment), not a new place.
        if (exposed_ && event->spontaneous())
            place_ = Placement{Left(), Top(), false};
    }
    FormOnMove();
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FollowFrame();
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
    RunAfterFirstPaint();
}

// Queued, so it runs once the paint is done. A form that its children
// cover wholly gets no paint of its own: the window's first exposure, which
// paints them, counts as the form's first paint too.
void TForm::RunAfterFirstPaint()
{
    if (afterFirstPaint_)
        QMetaObject::invokeMethod(this, std::exchange(afterFirstPaint_, nullptr), Qt::QueuedConnection);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        exposed_ = true;
        FollowFrame();
        RunAfterFirstPaint();
    }
    return QWidget::eventFilter(watched, event);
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
