#pragma once
// The main window's frame-extent rule: the client area may not grow beyond
// what its content fills, so a resize past that puts the last accepted
// frame back; moves are followed so that the accepted frame stays where the
// window is.

#include "platform/Form.h"
#include "ui/LayoutPlan.h"

#include <optional>

class FrameExtentRule {
public:
    // A resize arrived. True when a check is to be scheduled: the window
    // system may deliver a resize before the move that goes with it, so the
    // frame is judged once, after both have arrived.
    bool ResizeArrived();

    // Judges the frame now on the screen; returns the frame to put back when
    // the client area is larger than allowed.
    std::optional<WindowPos> Check(const WindowPos& frame, Extent client, Extent allowed);

    // The frame moved. A move as a whole raises no resize, but the next
    // resize compares its edges with the accepted frame: it must know where
    // the frame now is.
    void Moved(const WindowPos& frame);

    // The frame as it is now, with nothing the user did to judge: the
    // window system has just reported its real frame in place of the
    // estimate.
    void Accept(const WindowPos& frame);

    const WindowPos& Accepted() const { return accepted_; }

private:
    WindowPos accepted_;
    bool checkPending_ = false;
};
