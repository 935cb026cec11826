/*
 * Keeps the last accepted frame to put back when the client area is too large; a run of resizes
 * shares one pending Check.
 */
#include "ui/FrameExtentRule.h"

bool FrameExtentRule::ResizeArrived()
{
    if (checkPending_)
        return false;
    checkPending_ = true;
    return true;
}

std::optional<WindowPos> FrameExtentRule::Check(const WindowPos& frame, Extent client, Extent allowed)
{
    checkPending_ = false;
    // Dragging a border leaves the opposite edge in place, so four changed edges mean a move.
    const bool movedAsWhole = frame.y + frame.cy != accepted_.y + accepted_.cy && frame.y != accepted_.y
                              && frame.x != accepted_.x && frame.x + frame.cx != accepted_.x + accepted_.cx;
    if (movedAsWhole)
        accepted_ = frame;
    if (client.height > allowed.height || client.width > allowed.width)
        return accepted_;
    accepted_ = frame;
    return std::nullopt;
}

void FrameExtentRule::Moved(const WindowPos& frame)
{
    // A changed size is left for Check to judge.
    if (frame.cx == accepted_.cx && frame.cy == accepted_.cy)
        accepted_ = frame;
}

void FrameExtentRule::Accept(const WindowPos& frame)
{
    accepted_ = frame;
}
