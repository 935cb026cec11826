/*
 * Turns the controls that no channel claims into strips in two steps. OtherControlsOf chooses them
 * from the lists of discovery and sizes their value arrays without asking the driver;
 * ReadOtherControls then fills in values and items, and drops what it cannot read. The second step
 * relies on the sizes set by the first.
 */
#include "engine/OtherControls.h"

#include "engine/ChannelPairing.h"
#include "base/Text.h"
#include "uniaud/uniaud.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr int32_t IfaceCard = 0;

// Every control that some channel shows, whichever volume options are on.
std::unordered_set<int32_t> ChannelControls(const MixerControlList& mixer)
{
    VolumeControlList channels;
    // With both options on, switching a volume option later cannot make a control appear both as a
    // channel and as a strip here.
    BuildVolumeControlsList(mixer, channels, {.allVolumes = true, .capture = true});
    std::unordered_set<int32_t> ids;
    for (const VolumeControl& channel : channels) {
        ids.insert(channel.VolumeId);
        if (channel.HasSwitch)
            ids.insert(channel.SwitchId);
    }
    return ids;
}

bool KindOf(const MixerControl& control, OtherKind& kind)
{
    switch (control.type) {
    case uniaud::ElemTypeEnumerated:
        kind = OtherKind::Choice;
        return true;
    case uniaud::ElemTypeBoolean:
        // Only a boolean changes its kind when it is read-only; a read-only choice or level keeps
        // its kind and has just the mark.
        kind = control.readOnly ? OtherKind::Lamp : OtherKind::Switch;
        return true;
    case uniaud::ElemTypeInteger:
        kind = OtherKind::Level;
        return true;
    default:
        return false;  // bytes, IEC958 status, 64-bit integers
    }
}

int32_t ShownValues(const OtherControl& control, int32_t count)
{
    const int32_t most = control.kind == OtherKind::Level ? 2 : MaxOtherValues;
    return std::clamp(count, 0, most);
}

OtherControl MakeOther(const MixerControl& control, OtherKind kind)
{
    OtherControl other{.id = control.id,
                       .name = control.name,
                       .iface = control.iface,
                       .index = control.index,
                       .kind = kind,
                       .readOnly = control.readOnly || kind == OtherKind::Lamp,
                       .min = control.min,
                       .max = control.max,
                       .step = control.step};
    // The size set here decides how many values ReadValues asks for: a level with 6 values gets 2,
    // a switch with 10 gets 8. The zeros are placeholders until then.
    other.values.assign(static_cast<std::size_t>(ShownValues(other, control.count)), 0);
    return other;
}

void ReadItems(int32_t card, OtherControl& control, MixerHost& host)
{
    const int32_t count = uniaud_mixer_get_item_count(card, control.id);
    // The choice stays, without items, and ItemNameOf then shows its numbers.
    if (count < 0) {
        host.Log("Items of " + control.name + ": error $" + HexCode(count));
        return;
    }
    for (int32_t item = 0; item < count; ++item) {
        char name[64] = {};
        if (const int32_t rc = uniaud_mixer_get_item_name(card, control.id, item, name, sizeof name); rc < 0) {
            host.Log("Item " + std::to_string(item) + " of " + control.name + ": error $" + HexCode(rc));
            // The number fills the place of the missing name, since ItemNameOf takes the position
            // in the list as the item number; skipping it would shift all later names.
            control.items.push_back(std::to_string(item));
        } else {
            control.items.emplace_back(name);
        }
    }
}

// One failing value gives up the whole control, so a strip never shows a mix of read values and
// placeholders.
bool ReadValues(int32_t card, OtherControl& control, MixerHost& host)
{
    for (std::size_t channel = 0; channel < control.values.size(); ++channel) {
        const auto ch = static_cast<int32_t>(channel);
        if (const int32_t rc = uniaud_mixer_read_value(card, control.id, ch, &control.values[channel]); rc < 0) {
            host.Log("Left out " + control.name + ": Ch:" + std::to_string(ch) + " error $" + HexCode(rc));
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ShownNameOf(const OtherControl& control)
{
    return CutText(control.name + (control.index != 0 ? std::to_string(control.index) : ""));
}

OtherControlList OtherControlsOf(const MixerControlList& mixer, const MixerControlList& card)
{
    const std::unordered_set<int32_t> claimed = ChannelControls(mixer);
    OtherControlList others;
    auto consider = [&](const MixerControl& control) {
        OtherKind kind;
        // The kind is set only when KindOf returns true, so this test has to come before its use.
        if (control.count < 1 || claimed.contains(control.id) || !KindOf(control, kind))
            return;
        others.push_back(MakeOther(control, kind));
    };
    for (const MixerControl& control : mixer)
        consider(control);
    for (const MixerControl& control : card) {
        if (control.iface == IfaceCard)
            consider(control);
    }
    // The card's controls were appended after the mixer's; sorting merges both lists by numid.
    std::stable_sort(others.begin(), others.end(),
                     [](const OtherControl& a, const OtherControl& b) { return a.id < b.id; });
    return others;
}

void ReadOtherControls(int32_t card, OtherControlList& controls, MixerHost& host)
{
    std::erase_if(controls, [&](OtherControl& control) {
        // Once the card has gone, the remaining controls are dropped without being read. The
        // values come before the items, so that no item names are fetched for a control that is
        // left out.
        if (uniaud_card_gone(card) || !ReadValues(card, control, host))
            return true;
        if (control.kind == OtherKind::Choice)
            ReadItems(card, control, host);
        return false;
    });
}

bool OtherInUse(const OtherControl& control)
{
    // A switch with values 0 and 1 is in use. Before ReadOtherControls has run, its values are all
    // 0 and it counts as unused.
    if (control.kind != OtherKind::Switch)
        return true;
    return std::any_of(control.values.begin(), control.values.end(), [](int32_t v) { return v != 0; });
}

