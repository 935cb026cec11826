/*
 * Walks the channels in build order and places each shown strip where the content so far ends,
 * then fits the window to that content and the screen's limit.
 */
#include "ui/LayoutPlan.h"

#include <algorithm>

LayoutPlan PlanLayout(const VolumeControlList& channels, const LayoutOptions& options)
{
    LayoutPlan plan;
    const auto n = static_cast<int32_t>(channels.size());
    int32_t inUseCount = 0;
    for (int32_t i = 0; i < n; ++i) {
        // The two flags cancel out: of three channels, one flag alone gives 2, 1, 0; both or
        // neither give 0, 1, 2.
        const int32_t k = (options.sortReversed != options.stackVertical) ? n - 1 - i : i;
        const VolumeControl& channel = channels[static_cast<std::size_t>(k)];
        PlannedStrip strip{.channel = static_cast<std::size_t>(k), .pass = i, .switchedOn = channel.SwitchState[0]};
        strip.inUse = strip.switchedOn;
        if (strip.inUse)
            ++inUseCount;
        // Decided on the last pass, when every other switch has been seen.
        if (i == n - 1 && inUseCount == 0)
            strip.inUse = true;
        strip.shown = strip.inUse || !options.hideUnusedCtrls;
        if (strip.shown) {
            const Extent extent = channel.Channels == 2 ? options.stereoStrip : options.monoStrip;
            Extent& content = plan.content;
            if (options.stackVertical) {
                strip.offset = content.height;
                content.height += extent.height;
            } else {
                strip.offset = content.width;
                content.width += extent.width;
            }
            // Affects only the direction across the stack: 60x20 and 80x20 stacked vertically give
            // 80x40.
            content.height = std::max(content.height, extent.height);
            content.width = std::max(content.width, extent.width);
        }
        plan.strips.push_back(strip);
    }
    return plan;
}

WindowExtent PlanWindowExtent(int32_t content, int32_t limit, int32_t stored)
{
    WindowExtent window;
    window.maxPanel = std::min(content, limit);
    window.extent = window.maxPanel;
    // With content 500 and limit 400, a stored 300 is used; 0 or 450 leaves 400.
    if (stored > 0 && stored < window.maxPanel) {
        window.extent = stored;
        window.storedUsed = true;
    }
    return window;
}
