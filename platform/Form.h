#pragma once
// A top-level window with the events of the program's forms. Screen geometry
// follows the program's convention: Left from the screen's left edge, Top
// from its top edge, Bottom from its bottom edge to the frame's lower edge.

#include <QMargins>
#include <QWidget>

#include <cstdint>
#include <functional>

// Position and size of a frame window on the screen: x, y of its lower-left
// corner measured from the screen's lower-left corner, cx, cy its size.
class QMenu;

// Opens a pop-up menu at a place on the screen. Opened from the keyboard
// (Shift+F10, the Menu key) its first item is active, as in every menu a
// key opens, so that Return chooses it.
void OpenPopupMenu(QMenu* menu, const QPoint& globalPos, bool fromKeyboard);

struct WindowPos {
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const WindowPos&) const = default;
};

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    int Left() const;
    int Top() const;
    int Bottom() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetBottom(int bottom);

    // Outer size, frame included (the design's frame estimate until the
    // window system reports the real frame).
    int OuterWidth() const;
    int OuterHeight() const;
    void SetOuterSize(int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    WindowPos FramePos() const;
    void SetFramePos(const WindowPos& pos);
    // Moves the frame into the screen's available area (the screen less the
    // desktop's panels) as far as it fits.
    void KeepOnScreen();

    bool Minimized() const;
    void SetMinimized(bool minimized);

    // Asks the form to close once control is back in the event loop.
    void PostClose();
    // Runs step once, back in the event loop after the form's first paint:
    // for work that the first picture need not wait for.
    void AfterFirstPaint(std::function<void()> step);
    // Makes the frame's close and Close() hide the window instead.
    void SetHideOnClose(bool hide);
    bool HideOnClose() const { return hideOnClose_; }

    // The frame around the client area: the window system's once it has
    // reported one, else the estimate the form designs assume.
    QMargins FrameMargins() const;

    enum class CloseAction { Close, Hide };

protected:
    // Once, just before the form is shown for the first time.
    virtual void FormOnSetupShow() {}
    virtual void FormOnMove() {}
    virtual void FormOnResize() {}
    // When the window system reports a frame around the form other than
    // the one it was placed with: the first real one, after the estimate
    // (never on a display that draws no frames).
    virtual void FormOnFrameChanged() {}
    // On every close request; action starts as SetHideOnClose chose.
    virtual void FormOnClose(CloseAction&) {}

    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The frame's place: its left edge, and its top edge from the screen's
    // top or its lower edge from the screen's bottom.
    struct Placement {
        int left;
        int edge;
        bool fromBottom;
    };

    bool setupShown_ = false;
    bool minimizedWanted_ = false;
    bool hideOnClose_ = false;
    bool exposed_ = false;
    bool placing_ = false;
    Placement place_{0, 0, false};
    QMargins placedWith_;  // the frame the client was placed in
    std::function<void()> afterFirstPaint_;

    void ApplyMinimized();
    void RunAfterFirstPaint();
    bool FrameReported() const;
    QMargins ReportedFrame() const;
    void PlaceFrame(const Placement& placement);
    bool FollowFrame();
};
