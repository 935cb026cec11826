#include "engine/ReadBack.h"

#include "base/Text.h"
#include "engine/ShownValue.h"
#include "uniaud/uniaud.h"

#include <algorithm>
#include <string>

namespace {

std::string BoolText(bool b)
{
    return b ? "true" : "false";
}

void RefreshSwitch(ChannelStrip& strip, bool masterMode, int32_t card, MixerHost& host)
{
    const int32_t swId = strip.SwId();
    int32_t v = 0;
    if (const int32_t rc = uniaud_mixer_read_value(card, swId, 0, &v); rc < 0) {  // switches live on channel 0
        host.Log("RC02: SwId:" + std::to_string(swId) + "  Ch:0  SwVal = " + std::to_string(rc));
        host.ShowError("RC03: uniaud_mixer_get_value: error $" + HexCode(rc));
        return;
    }
    if (v == (strip.Active() ? 1 : 0))
        return;
    if (masterMode && !strip.SwReadOnly())
        host.WriteSwitchControl(swId, strip.Active(), 0);
    else
        strip.SetActive(v != 0);
}

void ReportInconsistentSwitch(const ChannelStrip& strip, MixerHost& host)
{
    const std::string swId = std::to_string(strip.SwId());
    const std::string hasSwitch = BoolText(strip.HasSwitch());
    host.Log("RC08: SwId:" + swId + "  HasSwitch:" + hasSwitch);
    host.ShowError("RC09: Inconsistent data " + swId + " & " + hasSwitch);
}

// Step A: the switch decides whether the channel is on.
void RefreshActive(ChannelStrip& strip, bool masterMode, int32_t card, MixerHost& host)
{
    const bool hasSwitch = strip.HasSwitch();
    const int32_t swId = strip.SwId();
    if (hasSwitch && swId > 0)
        RefreshSwitch(strip, masterMode, card, host);
    else if ((hasSwitch && swId == 0) || (!hasSwitch && swId > 0))
        ReportInconsistentSwitch(strip, host);
    else
        strip.SetActive(true);  // no switch: the channel is always on
}

struct ChannelTexts {
    const char* logTag;
    const char* errorTag;
};

// Step B for one channel (0 left or only, 1 right).
void RefreshVolume(ChannelStrip& strip, bool masterMode, int32_t card, int32_t channel, MixerHost& host)
{
    static constexpr ChannelTexts texts[2] = {{"RC11", "RC12"}, {"RC14", "RC15"}};
    const int32_t volId = strip.VolId();
    int32_t v = 0;
    // A volume below 0 is a value like any other (ranges such as
    // -10239..400 exist); only the call's status is a failure.
    if (const int32_t rc = uniaud_mixer_read_value(card, volId, channel, &v); rc < 0) {
        const ChannelTexts& t = texts[channel];
        host.Log(std::string(t.logTag) + ": VolId:" + std::to_string(volId) + "  Ch:" + std::to_string(channel) +
                 "  VolVal = " + std::to_string(rc));
        host.ShowError(std::string(t.errorTag) + ": uniaud_mixer_get_value: error $" + HexCode(rc));
        return;
    }
    const int32_t position = channel == 0 ? strip.LeftPos() : strip.RightPos();
    if (v == position)
        return;
    // A value the slider shows at its end has not changed while the slider
    // stays there; written back, the end would replace it.
    const bool asStored = ShowsAsStored(v, strip.LeftMin(), strip.LeftMax());
    if (!asStored && SliderPosition(v, strip.LeftMin(), strip.LeftMax()) == position)
        return;
    if (masterMode && !strip.VolReadOnly())
        host.WriteVolumeControl(volId, position, channel);
    else if (!asStored)
        strip.ShowCardValue(channel, v);
    else if (channel == 0)
        strip.SetLeftPos(v);  // notifies like a user move: v is written back, unless read-only
    else
        strip.SetRightPos(v);
}

}  // namespace

void RefreshStrip(ChannelStrip& strip, bool masterMode, int32_t card, MixerHost& host)
{
    if (uniaud_card_gone(card))
        return;
    RefreshActive(strip, masterMode, card, host);
    if (!strip.Active() || uniaud_card_gone(card))
        return;  // a channel that is off keeps its volume unread
    RefreshVolume(strip, masterMode, card, 0, host);
    if (strip.Stereo() && !uniaud_card_gone(card))
        RefreshVolume(strip, masterMode, card, 1, host);
}
