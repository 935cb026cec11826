/*
 * Puts volume and switch values on the card and reports a refused write twice, as a log line with
 * the details and as an error with the driver's code. SwitchValuesOf supplies the count that lets
 * WriteSwitchControl carry a switch's state to its other values.
 */
#include "engine/WriteThrough.h"

#include "base/Text.h"
#include "uniaud/uniaud.h"

#include <algorithm>
#include <string>

void WriteVolumeControl(MixerHost& host, int32_t card, int32_t volumeId, int32_t value, int32_t channel)
{
    const int32_t r = uniaud_mixer_put_value(card, volumeId, value, channel);
    if (r >= 0)
        return;
    host.Log("WVC2: VolId:" + std::to_string(volumeId) + "  Ch:" + std::to_string(channel) +
             "  VolVal = " + std::to_string(value));
    host.ShowError("WVC3: uniaud_mixer_put_value: error $" + HexCode(r));
}

namespace {

bool PutSwitch(MixerHost& host, int32_t card, int32_t switchId, bool state, int32_t channel)
{
    const int32_t switchValue = state ? 1 : 0;
    const int32_t r = uniaud_mixer_put_value(card, switchId, switchValue, channel);
    if (r >= 0)
        return true;
    host.Log("WSC2: SwId:" + std::to_string(switchId) + "  Ch:" + std::to_string(channel) +
             "  SwVal = " + std::to_string(switchValue));
    host.ShowError("WSC3: uniaud_mixer_put_value: error $" + HexCode(r));
    return false;
}

}  // namespace

void WriteSwitchControl(MixerHost& host, int32_t card, int32_t switchId, bool state, int32_t channel,
                        int32_t switchValues)
{
    // A refused first write ends it here, so one failure is not reported again for each further
    // value.
    if (!PutSwitch(host, card, switchId, state, channel) || channel != 0)
        return;
    // Left alone, a stereo switch turned off would keep its right side playing.
    for (int32_t other = 1; other < switchValues; ++other) {
        // The first refusal stops the loop; values written before it keep the new state.
        if (!PutSwitch(host, card, switchId, state, other))
            return;
    }
}

int32_t SwitchValuesOf(const VolumeControlList& channels, int32_t switchId)
{
    const auto found = std::find_if(channels.begin(), channels.end(), [switchId](const VolumeControl& v) {
        return v.HasSwitch && v.SwitchId == switchId;
    });
    // With 1, the loop in WriteSwitchControl has nothing to do and only the named value is
    // written.
    return found == channels.end() ? 1 : found->switchValues;
}
