#pragma once
// What the view options would add to a card that shows no channel.

#include "engine/ChannelPairing.h"
#include "engine/MixerControl.h"

#include <string>
#include <vector>

// One line per option that is off and would show channels, such as
// "3 volumes are shown with Show all volumes".
std::vector<std::string> HiddenChannelHints(const MixerControlList& controls, ChannelKinds kinds);
