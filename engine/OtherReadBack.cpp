/*
 * Compares each value a strip shows with the card's and settles a difference in one direction: in
 * master mode the strip's value is written to the card, otherwise the strip takes the card's.
 */
#include "engine/OtherStrip.h"

#include "base/Text.h"
#include "uniaud/uniaud.h"

#include <string>

namespace {

void ReportFailedRead(const OtherStrip& strip, int32_t channel, int32_t rc, MixerHost& host)
{
    const std::string id = std::to_string(strip.ControlId());
    const std::string ch = std::to_string(channel);
    const std::string code = std::to_string(rc);
    // Only a switch gets the switch codes; a choice, a level and a lamp are reported as volumes.
    if (strip.Kind() == OtherKind::Switch) {
        host.Log("RC02: SwId:" + id + "  Ch:" + ch + "  SwVal = " + code);
        host.ShowError("RC03: uniaud_mixer_get_value: error $" + HexCode(rc));
        return;
    }
    const bool first = channel == 0;
    host.Log(std::string(first ? "RC11" : "RC14") + ": VolId:" + id + "  Ch:" + ch + "  VolVal = " + code);
    host.ShowError(std::string(first ? "RC12" : "RC15") + ": uniaud_mixer_get_value: error $" + HexCode(rc));
}

}  // namespace

void RefreshOtherStrip(OtherStrip& strip, bool masterMode, int32_t card, MixerHost& host)
{
    for (int32_t channel = 0; channel < strip.ValueCount(); ++channel) {
        // Asked before each value, so that a card lost midway brings no further reports.
        if (uniaud_card_gone(card))
            return;
        int32_t v = 0;
        if (const int32_t rc = uniaud_mixer_read_value(card, strip.ControlId(), channel, &v); rc < 0) {
            ReportFailedRead(strip, channel, rc, host);
            continue;
        }
        const int32_t shown = strip.Value(channel);
        if (v == shown)
            continue;
        // Strip at 3, card at 5: master mode writes 3, the other mode shows 5. A read-only strip
        // shows 5 in both.
        if (!masterMode || strip.ReadOnly())
            strip.SetValue(channel, v);
        else if (strip.Kind() == OtherKind::Switch)
            host.WriteSwitchControl(strip.ControlId(), shown != 0, channel);
        else
            host.WriteVolumeControl(strip.ControlId(), shown, channel);
    }
}
