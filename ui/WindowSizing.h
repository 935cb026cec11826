#pragma once
// The main window's extent: the scroll area over the strip panel, the
// window fitted to the panel's content within the screen, and the frame
// rule that keeps a resize by the user within what the content fills.

#include "ui/FrameExtentRule.h"
#include "ui/LayoutPlan.h"

#include <cstdint>

class QScrollArea;
class QWidget;
class TForm;

class WindowSizing {
public:
    // Makes the scroll area and the panel in it, the window's only child.
    explicit WindowSizing(TForm& window);

    QWidget* Panel() const { return panel_; }

    // The window keeps room for the bar along the stacking even while the
    // strips fit and the bar is hidden, so that the bar never covers a strip
    // when it appears; and a pixel more where the window system may take one.
    int VerticalScrollBarWidth() const;
    int HorizontalScrollBarHeight() const;
    // The extents the panel may take, along the stacking.
    int32_t MaxPanelHeight() const { return maxPanelHeight_; }
    int32_t MaxPanelWidth() const { return maxPanelWidth_; }

    // The whole frame, title bar and lower edge, fits into the screen's
    // available area: the client may take that area less the frame, which
    // is the window system's once it has reported one.
    void SetPanelLimits();
    // The panel takes the content; the window fits it along the stacking,
    // at most the screen's, or the stored extent below that, which is the
    // user's choice for this start only: it is then used up (-1).
    void FitToContent(Extent content, bool stackVertical, int32_t& storedExtent);

    // The client area follows the window; true when the frame is to be
    // checked once the event loop is back (see FrameExtentRule).
    bool Resized();
    // A resize past the content is undone and the view scrolled home.
    void CheckFrame(bool stackVertical);
    void FrameMoved();
    void FrameChanged();

private:
    TForm& window_;
    QScrollArea* scrollArea_;
    QWidget* panel_;
    FrameExtentRule frameRule_;
    int32_t maxPanelHeight_ = 100;
    int32_t maxPanelWidth_ = 100;
    int32_t panelHeightLimit_ = 0;
    int32_t panelWidthLimit_ = 0;
};
