#include "engine/WriteThrough.h"

#include "engine/Text.h"
#include "uniaud/uniaud.h"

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

void WriteSwitchControl(MixerHost& host, int32_t card, int32_t switchId, bool state, int32_t channel)
{
    const int32_t switchValue = state ? 1 : 0;
    const int32_t r = uniaud_mixer_put_value(card, switchId, switchValue, channel);
    if (r >= 0)
        return;
    host.Log("WSC2: SwId:" + std::to_string(switchId) + "  Ch:" + std::to_string(channel) +
             "  SwVal = " + std::to_string(switchValue));
    host.ShowError("WSC3: uniaud_mixer_put_value: error $" + HexCode(r));
}
