#pragma once

#include "engine/MixerControl.h"
#include "engine/VolumeControl.h"

#include <string>
#include <string_view>

// A control name cut at its last blank: "Master Playback" and "Volume".
struct SplitName {
    std::string prefix;
    std::string word;
};

// Prefix and last word of a name, both trimmed of blanks and control
// characters; a name without a blank has an empty prefix.
SplitName SplitControlName(std::string_view name);

// 1-based position of the last c in s, 0 when there is none.
int LastCharPos(char c, std::string_view s);

// Appends a channel made from a volume control and returns its 1-based
// position, or 0 when a channel of that numid exists already.
int AddVolumeControl(VolumeControlList& channels, const MixerControl& control);

// Pairs a switch control with the channel at a 1-based position, unless the
// channel has a switch already or its index differs from the switch's.
void AttachSwitch(VolumeControlList& channels, int position, const MixerControl& control);

// The kinds of volume control that become channels besides the playback
// ones. Many codecs of phones, boards and small laptops name their outputs
// without a direction ("Headphone Volume"), as the kernel's naming scheme
// allows for a control of both directions.
struct ChannelKinds {
    bool allVolumes = false;  // volumes whose name says neither Playback nor Capture
    bool capture = false;     // capture volumes, listed after all the others
};

// Replaces `channels` with one channel per playback volume control of
// `controls` (and per volume of the other kinds asked for), each with the
// switch of the same name stem and index.
void BuildVolumeControlsList(const MixerControlList& controls, VolumeControlList& channels,
                             ChannelKinds kinds = {});
