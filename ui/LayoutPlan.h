#pragma once
// The strip layout plan: which channel each strip shows and in which order,
// which channels are left out, where each strip goes and how large the
// content grows; and the window extent that follows from it. Plain records
// in, plain records out: no widget is involved.

#include "engine/VolumeControl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A width and height in pixels.
struct Extent {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Extent&) const = default;
};

struct LayoutOptions {
    bool sortReversed = false;
    bool stackVertical = true;
    bool hideUnusedCtrls = false;
    Extent monoStrip;
    Extent stereoStrip;
};

struct PlannedStrip {
    std::size_t channel = 0;  // index into the channel list
    int32_t pass = 0;         // place in the build, 0 first
    bool switchedOn = false;  // the channel's switch is on
    // Switched on, or the last of the build when no channel before it was:
    // a window with every channel hidden would show nothing at all.
    bool inUse = false;
    bool shown = false;   // false: an unused channel while those are hidden
    int32_t offset = 0;   // the strip's Bottom (stacked vertically) or Left
};

struct LayoutPlan {
    std::vector<PlannedStrip> strips;  // one per channel, in the order of the build
    Extent content;
};

// Stacked vertically the first channel goes to the bottom, side by side to
// the left; "Reverse sort" turns the order round.
LayoutPlan PlanLayout(const VolumeControlList& channels, const LayoutOptions& options);

// The window's extent along the stacking direction: the content, at most
// limit (the screen's); a stored extent smaller than that is used, once.
struct WindowExtent {
    int32_t maxPanel = 0;
    int32_t extent = 0;
    bool storedUsed = false;
};
WindowExtent PlanWindowExtent(int32_t content, int32_t limit, int32_t stored);
