/*
 * Builds the channel list with the present options, then once more for each option that is off,
 * and takes the difference in length.
 */
#include "engine/ChannelHints.h"

// Each option is counted on its own, on top of the options that are on.
std::vector<HiddenChannels> HiddenChannelCounts(const MixerControlList& controls, ChannelKinds kinds)
{
    struct Option {
        bool ChannelKinds::*flag;
        const char* caption;
    };
    static constexpr Option Options[] = {{&ChannelKinds::allVolumes, "Show all volumes"},
                                         {&ChannelKinds::capture, "Show capture channels"}};
    VolumeControlList shown;
    BuildVolumeControlsList(controls, shown, kinds);
    std::vector<HiddenChannels> hidden;
    for (const Option& option : Options) {
        if (kinds.*option.flag)
            continue;
        // A copy, so that the options do not add up: 2 channels shown and 5 with this option give
        // a count of 3.
        ChannelKinds more = kinds;
        more.*option.flag = true;
        VolumeControlList channels;
        BuildVolumeControlsList(controls, channels, more);
        if (channels.size() > shown.size())
            hidden.push_back({channels.size() - shown.size(), option.caption});
    }
    return hidden;
}
