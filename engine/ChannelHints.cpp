/*
 * Finds out what a view option would add by building the channel list once with the present
 * options and once more for each option that is off, then comparing the sizes. With 2 channels now
 * and 5 with the option on, the hint speaks of 3 volumes.
 */
#include "engine/ChannelHints.h"

namespace {

std::string Hint(std::size_t count, const char* caption)
{
    const std::string shown = count == 1 ? " volume is shown with " : " volumes are shown with ";
    return std::to_string(count) + shown + caption;
}

}  // namespace

// Each option is counted on its own, on top of the options that are on.
std::vector<std::string> HiddenChannelHints(const MixerControlList& controls, ChannelKinds kinds)
{
    struct Option {
        bool ChannelKinds::*flag;
        const char* caption;
    };
    static constexpr Option Options[] = {{&ChannelKinds::allVolumes, "Show all volumes"},
                                         {&ChannelKinds::capture, "Show capture channels"}};
    VolumeControlList shown;
    BuildVolumeControlsList(controls, shown, kinds);
    std::vector<std::string> hints;
    for (const Option& option : Options) {
        if (kinds.*option.flag)
            continue;
        ChannelKinds more = kinds;
        more.*option.flag = true;
        VolumeControlList channels;
        BuildVolumeControlsList(controls, channels, more);
        // The test also keeps the unsigned subtraction below from wrapping should the option yield
        // fewer channels.
        if (channels.size() > shown.size())
            hints.push_back(Hint(channels.size() - shown.size(), option.caption));
    }
    return hints;
}
