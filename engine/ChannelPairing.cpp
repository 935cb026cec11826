#include "engine/ChannelPairing.h"

#include "base/Text.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Blanks and control characters; compared unsigned so that the bytes of a
// UTF-8 character (negative as plain char) are never taken for them.
bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view s)
{
    return ::Trim(s, IsBlankOrControl);
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

enum class VolumeKind { None, Playback, Undirected, Capture };

// The direction word in a volume's prefix; Playback wins where both stand.
VolumeKind KindOf(const SplitName& split)
{
    if (AsciiLower(split.word) != "volume")
        return VolumeKind::None;
    const std::string prefix = AsciiLower(split.prefix);
    if (Contains(prefix, "playback"))
        return VolumeKind::Playback;
    return Contains(prefix, "capture") ? VolumeKind::Capture : VolumeKind::Undirected;
}

bool Wanted(VolumeKind kind, ChannelKinds kinds)
{
    switch (kind) {
    case VolumeKind::Playback:
        return true;
    case VolumeKind::Undirected:
        return kinds.allVolumes;
    case VolumeKind::Capture:
        return kinds.capture;
    case VolumeKind::None:
        break;
    }
    return false;
}

// The record holds two values; channels beyond the second are not kept.
std::size_t KeptValues(int32_t channels)
{
    return static_cast<std::size_t>(std::clamp<int32_t>(channels, 0, 2));
}

}  // namespace

int LastCharPos(char c, std::string_view s)
{
    const std::size_t pos = s.rfind(c);
    return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

SplitName SplitControlName(std::string_view name)
{
    const auto p = static_cast<std::size_t>(LastCharPos(' ', name));
    return {std::string(Trim(name.substr(0, p))), std::string(Trim(name.substr(p)))};
}

namespace {

VolumeControl ChannelOf(const MixerControl& control)
{
    VolumeControl v;
    v.VolumeId = control.id;
    v.VolumeName = control.name;
    v.IsMaster = Contains(AsciiLower(control.name), "master");
    v.volumeIndex = control.index;
    v.Channels = control.count;
    v.VolumeMin = control.min;
    v.VolumeMax = control.max;
    v.VolumeStep = control.step;
    v.VolumeReadOnly = control.readOnly;
    std::copy_n(control.values.begin(), KeptValues(v.Channels), v.VolumeValue.begin());
    return v;
}

// The lowered name and the index that a switch is looked up by.
std::string SwitchKey(std::string_view loweredName, int32_t index)
{
    return std::string(loweredName) + '\0' + std::to_string(index);
}

// For each lowered name and index, the first control of the list that has
// them: the switch AttachSwitch would take among all controls of that name.
std::unordered_map<std::string, const MixerControl*> FirstByNameAndIndex(const MixerControlList& controls)
{
    std::unordered_map<std::string, const MixerControl*> first;
    first.reserve(controls.size());
    for (const MixerControl& c : controls)
        first.try_emplace(SwitchKey(AsciiLower(c.name), c.index), &c);
    return first;
}

}  // namespace

int AddVolumeControl(VolumeControlList& channels, const MixerControl& control)
{
    const bool known = std::any_of(channels.begin(), channels.end(),
                                   [&](const VolumeControl& v) { return v.VolumeId == control.id; });
    if (known)
        return 0;
    channels.push_back(ChannelOf(control));
    return static_cast<int>(channels.size());
}

void AttachSwitch(VolumeControlList& channels, int position, const MixerControl& control)
{
    if (position < 1 || static_cast<std::size_t>(position) > channels.size())
        return;
    VolumeControl& v = channels[static_cast<std::size_t>(position) - 1];
    if (v.HasSwitch || v.volumeIndex != control.index)
        return;
    v.SwitchId = control.id;
    v.SwitchName = control.name;
    v.switchIndex = control.index;
    v.switchValues = control.count;
    v.SwitchReadOnly = control.readOnly;
    // As many states as the volume has channels: a mono switch on a stereo
    // volume leaves the second state off.
    const std::size_t states = KeptValues(v.Channels);
    for (std::size_t j = 0; j < states; ++j)
        v.SwitchState[j] = control.values[j] != 0;
    v.HasSwitch = true;
}

// The same pairing as AddVolumeControl and AttachSwitch applied to every
// control, in time linear in the number of controls: the numids seen and the
// switch candidates are looked up instead of rescanned for every volume.
// Capture channels come in a second pass, so that they follow the others.
void BuildVolumeControlsList(const MixerControlList& controls, VolumeControlList& channels, ChannelKinds kinds)
{
    channels.clear();
    const auto switches = FirstByNameAndIndex(controls);
    std::unordered_set<int32_t> volumeIds;
    for (const bool capturePass : {false, true}) {
        for (const MixerControl& c : controls) {
            const SplitName split = SplitControlName(c.name);
            const VolumeKind kind = KindOf(split);
            if ((kind == VolumeKind::Capture) != capturePass || !Wanted(kind, kinds) || !volumeIds.insert(c.id).second)
                continue;
            channels.push_back(ChannelOf(c));
            channels.back().IsCapture = capturePass;
            const auto found = switches.find(SwitchKey(AsciiLower(CutText(split.prefix + " Switch")), c.index));
            if (found != switches.end())
                AttachSwitch(channels, static_cast<int>(channels.size()), *found->second);
        }
    }
}
