#include "engine/ControlDiscovery.h"

#include "base/Text.h"
#include "uniaud/uniaud.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t IfaceCard = 0;

// The driver's name field need not hold a terminating zero when the name
// fills all 44 bytes, so never read past the field.
std::string NameOf(const uniaud::snd_ctl_elem_id& id)
{
    return CutText(std::string_view(id.name, strnlen(id.name, sizeof id.name)));
}

bool HasIntegerValues(int32_t type)
{
    return type == uniaud::ElemTypeBoolean || type == uniaud::ElemTypeInteger;
}

MixerControl MakeControl(const uniaud::snd_ctl_elem_info& info, const uniaud::snd_ctl_elem_value& value)
{
    MixerControl control;
    control.id = static_cast<int32_t>(info.id.numid);
    control.name = NameOf(info.id);
    control.iface = info.id.iface;
    control.device = static_cast<int32_t>(info.id.device);
    control.subdevice = static_cast<int32_t>(info.id.subdevice);
    control.index = static_cast<int32_t>(info.id.index);
    control.type = info.type;
    control.count = static_cast<int32_t>(std::min<uint32_t>(info.count, INT32_MAX));
    control.readOnly = !(info.access & uniaud::ElemAccessWrite);
    if (!HasIntegerValues(control.type))
        return control;
    control.min = info.value.integer.min;
    control.max = info.value.integer.max;
    control.step = info.value.integer.step;
    // The record holds two values (left and right). Of a control with more,
    // such as a surround volume, only the first two are kept; `count` still
    // says how many the control has.
    const auto kept = static_cast<std::size_t>(std::clamp<int32_t>(control.count, 0, 2));
    std::copy_n(value.value.integer, kept, control.values.begin());
    return control;
}

// Reports a failing call; true when the card has gone, and with it the list.
bool Reported(const char* call, int32_t code, int32_t card, MixerControlList& controls, MixerHost& host)
{
    host.ShowError(std::string(call) + ": error $" + HexCode(code));
    if (!uniaud_card_gone(card))
        return false;
    controls.clear();
    return true;
}

}  // namespace

int32_t BuildControlsList(int32_t card, int32_t controlCount, MixerControlList& controls, MixerHost& host,
                          MixerControlList* cardControls)
{
    controls.clear();
    if (cardControls)
        cardControls->clear();
    if (uniaud_mixer_get_ctl_list(card) == nullptr)
        return std::max(controlCount, 0);
    int32_t unread = 0;
    for (int32_t numid = 1; numid <= controlCount; ++numid) {
        uniaud::snd_ctl_elem_info info{};
        uniaud::snd_ctl_elem_value value{};
        const int32_t rcInfo = uniaud_mixer_get_ctl_info(card, numid, &info);
        const bool gone = rcInfo < 0 && Reported("uniaud_mixer_get_ctl_info", rcInfo, card, controls, host);
        const int32_t rcVal = gone ? rcInfo : uniaud_mixer_get_ctl_val(card, numid, &value);
        if (gone || (rcVal < 0 && Reported("uniaud_mixer_get_ctl_val", rcVal, card, controls, host))) {
            if (cardControls)
                cardControls->clear();
            return std::max(controlCount, 0);
        }
        if (rcInfo < 0 || rcVal < 0)
            ++unread;
        if (rcInfo < 0 || rcVal < 0 || info.id.numid == 0)
            continue;
        if (info.id.iface == uniaud::ElemIfaceMixer)
            controls.push_back(MakeControl(info, value));
        else if (cardControls && info.id.iface == IfaceCard)
            cardControls->push_back(MakeControl(info, value));
    }
    return unread;
}
