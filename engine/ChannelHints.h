#pragma once
// What the view options would add to a card that shows no channel.

#include "engine/ChannelPairing.h"
#include "engine/MixerControl.h"

#include <cstddef>
#include <vector>

// The channels that one view option, now off, would add.
struct HiddenChannels {
    std::size_t count;
    const char* optionCaption;  // the menu item's own text, "Show all volumes"
};

// One entry per option that is off and would show channels; the window
// words them ("3 volumes are shown with Show all volumes").
std::vector<HiddenChannels> HiddenChannelCounts(const MixerControlList& controls, ChannelKinds kinds);
