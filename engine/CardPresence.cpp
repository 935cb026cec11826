/*
 * Keeps a copy of the channels when the card goes, overlaid with what the strips showed, and
 * writes those values to the card once it is back. The copy lasts from Lost to Returned, so
 * PutBackShownValues has to run before Returned, which empties it. CardAnswersAgain keeps no state
 * and only tells whether the card can be read again.
 */
#include "engine/CardPresence.h"

#include "engine/ControlDiscovery.h"
#include "engine/ShownValue.h"
#include "engine/SilentHost.h"
#include "uniaud/uniaud.h"

#include <algorithm>

namespace {

bool SameControl(const VolumeControl& a, const VolumeControl& b)
{
    // The id alone is not enough, as another card may use the same one: id 5 with range 0 to 31
    // does not match id 5 with range 0 to 87.
    return a.VolumeId == b.VolumeId && a.VolumeName == b.VolumeName && a.volumeIndex == b.volumeIndex &&
           a.Channels == b.Channels && a.VolumeMin == b.VolumeMin && a.VolumeMax == b.VolumeMax;
}

bool SameSwitch(const VolumeControl& a, const VolumeControl& b)
{
    return a.HasSwitch && b.HasSwitch && a.SwitchId == b.SwitchId && a.SwitchName == b.SwitchName;
}

void TakeShownValues(const ChannelStrip& strip, VolumeControlList& channels)
{
    const auto shown = std::find_if(channels.begin(), channels.end(),
                                    [&](const VolumeControl& c) { return c.VolumeId == strip.VolId(); });
    if (shown == channels.end())
        return;
    // A card's value the slider shows at its end stays the card's until
    // the user moves the slider.
    auto take = [&](int32_t& value, int32_t position) {
        // With range 0 to 31, a stored 40 that SliderPosition puts at 31 stays 40 while the slider
        // is at 31; a slider at 20 makes it 20.
        if (ShowsAsStored(value, shown->VolumeMin, shown->VolumeMax) ||
            SliderPosition(value, shown->VolumeMin, shown->VolumeMax) != position)
            value = position;
    };
    take(shown->VolumeValue[0], strip.LeftPos());
    if (strip.Stereo())
        take(shown->VolumeValue[1], strip.RightPos());
    if (shown->HasSwitch)
        shown->SwitchState[0] = strip.Active();
}

void PutBack(const VolumeControl& shown, VolumeControl& channel, MixerHost& host)
{
    // A strip has a left and a right position at most, so a control with eight channels gets only
    // its first two written, and a read-only one none.
    const int32_t written = channel.VolumeReadOnly ? 0 : std::min(channel.Channels, 2);
    for (int32_t driverChannel = 0; driverChannel < written; ++driverChannel) {
        const int32_t value = shown.VolumeValue[driverChannel];
        if (value == channel.VolumeValue[driverChannel])
            continue;
        host.WriteVolumeControl(channel.VolumeId, value, driverChannel);
        channel.VolumeValue[driverChannel] = value;
    }
    // The switch is judged apart from the volume: a read-only volume does not keep its switch from
    // being put back.
    if (!SameSwitch(shown, channel) || channel.SwitchReadOnly || shown.SwitchState[0] == channel.SwitchState[0])
        return;
    host.WriteSwitchControl(channel.SwitchId, shown.SwitchState[0], 0);
    channel.SwitchState[0] = shown.SwitchState[0];
}

}  // namespace

bool CardAnswersAgain(int32_t card)
{
    if (uniaud_card_reopen(card) < 0)
        return false;
    SilentHost silent;
    MixerControlList controls;
    BuildControlsList(card, uniaud_mixer_get_ctls_number(card), controls, silent);
    // Asked last, because a card can open and still be found gone by the reading above.
    return !uniaud_card_gone(card);
}

void CardPresence::Lost(VolumeControlList channels, const std::vector<const ChannelStrip*>& strips)
{
    gone_ = true;
    lastKnown_ = std::move(channels);
    // A second loss must not inherit the strips of an earlier one.
    shownVolumeIds_.clear();
    for (const ChannelStrip* strip : strips) {
        TakeShownValues(*strip, lastKnown_);
        shownVolumeIds_.push_back(strip->VolId());
    }
}

void CardPresence::Returned()
{
    gone_ = false;
    lastKnown_.clear();
    shownVolumeIds_.clear();
}

void CardPresence::PutBackShownValues(VolumeControlList& channels, MixerHost& host) const
{
    for (VolumeControl& channel : channels) {
        // A channel that had no strip keeps the value the returned card has.
        if (std::find(shownVolumeIds_.begin(), shownVolumeIds_.end(), channel.VolumeId) == shownVolumeIds_.end())
            continue;
        const auto shown = std::find_if(lastKnown_.begin(), lastKnown_.end(),
                                        [&](const VolumeControl& known) { return SameControl(known, channel); });
        if (shown != lastKnown_.end())
            PutBack(*shown, channel, host);
    }
}
