#include "vcard/ControlTable.h"

#include <string_view>

namespace vcard {
namespace {

constexpr auto Mixer = SND_CTL_ELEM_IFACE_MIXER;
constexpr auto Boolean = SND_CTL_ELEM_TYPE_BOOLEAN;

// A volume starts at about two thirds of its range, a switch on.
VirtualControl Volume(const char* name, unsigned count, long long max, unsigned index = 0)
{
    VirtualControl c;
    c.name = name;
    c.index = index;
    c.count = count;
    c.max = max;
    c.step = 1;
    c.initial.assign(count, max * 2 / 3);
    return c;
}

VirtualControl Switch(const char* name, unsigned count, unsigned index = 0)
{
    VirtualControl c;
    c.name = name;
    c.index = index;
    c.type = Boolean;
    c.count = count;
    c.max = 1;
    c.initial.assign(count, 1);
    return c;
}

VirtualControl ReadOnly(VirtualControl c, snd_ctl_elem_iface_t iface, std::vector<int64_t> values)
{
    c.iface = iface;
    c.access = SND_CTL_EXT_ACCESS_READ;
    c.initial = std::move(values);
    return c;
}

VirtualControl CaptureSource()
{
    VirtualControl c;
    c.name = "Capture Source";
    c.type = SND_CTL_ELEM_TYPE_ENUMERATED;
    c.items = {"Mic", "Front Mic", "Line", "CD"};
    c.initial = {0};
    return c;
}

// Ranges as HD-audio codecs report them: 0..87 for the main amplifiers,
// 0..31 for the analog mixer inputs, 0..255 for the software PCM volume.
std::vector<VirtualControl> MakeTable()
{
    VirtualControl channelMap = Volume("Playback Channel Map", 2, 36);
    channelMap.step = 0;
    std::vector<VirtualControl> table = {
        Volume("Master Playback Volume", 2, 87),
        Switch("Master Playback Switch", 1),
        Volume("Headphone Playback Volume", 2, 87, 0),
        Switch("Headphone Playback Switch", 2, 0),
        Volume("Headphone Playback Volume", 2, 87, 1),
        Switch("Headphone Playback Switch", 2, 1),
        Volume("PCM Playback Volume", 2, 255),
        // The channel positions of the first PCM: front left (3), front right (4).
        ReadOnly(channelMap, SND_CTL_ELEM_IFACE_PCM, {3, 4}),
        Volume("Front Playback Volume", 2, 87),
        Switch("Front Playback Switch", 2),
        Volume("Line Playback Volume", 2, 31),
        Switch("Line Playback Switch", 2),
        Volume("CD Playback Volume", 2, 31),
        Switch("CD Playback Switch", 2),
        Volume("Mic Playback Volume", 2, 31),
        Switch("Mic Playback Switch", 2),
        Volume("Beep Playback Volume", 1, 31),
        Switch("Beep Playback Switch", 1),
        Volume("Capture Volume", 2, 63),
        Switch("Capture Switch", 2),
        Volume("Mic Boost Volume", 2, 3),
        CaptureSource(),
        Switch("IEC958 Playback Switch", 1),
        ReadOnly(Switch("Headphone Jack", 1), SND_CTL_ELEM_IFACE_CARD, {1}),
    };
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i].numid = static_cast<unsigned>(i + 1);
    return table;
}

constexpr uint32_t Fnv1a(uint32_t hash, std::string_view bytes)
{
    for (char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

template <typename T>
uint32_t Mix(uint32_t hash, const T& value)
{
    return Fnv1a(hash, std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
}

}  // namespace

unsigned ValueCount(const VirtualControl& control)
{
    return control.type == SND_CTL_ELEM_TYPE_IEC958 ? static_cast<unsigned>(sizeof(snd_aes_iec958_t))
                                                    : control.count;
}

unsigned MaxCount(snd_ctl_elem_type_t type)
{
    switch (type) {
    case SND_CTL_ELEM_TYPE_BOOLEAN:
    case SND_CTL_ELEM_TYPE_INTEGER:
    case SND_CTL_ELEM_TYPE_ENUMERATED:
        return 128;
    case SND_CTL_ELEM_TYPE_INTEGER64:
        return 64;
    case SND_CTL_ELEM_TYPE_BYTES:
        return 512;
    case SND_CTL_ELEM_TYPE_IEC958:
        return 1;
    default:
        return 0;
    }
}

const std::vector<VirtualControl>& BuiltInControls()
{
    static const std::vector<VirtualControl> table = MakeTable();
    return table;
}

uint32_t TableSignature(std::span<const VirtualControl> controls)
{
    uint32_t hash = 2166136261u;
    for (const VirtualControl& c : controls) {
        hash = Fnv1a(hash, c.name);
        for (unsigned field : {c.numid, static_cast<unsigned>(c.iface), c.device, c.subdevice, c.index,
                               static_cast<unsigned>(c.type), ValueCount(c), static_cast<unsigned>(c.items.size())})
            hash = Mix(hash, field);
        // Values kept from another range could lie outside this one.
        hash = Mix(Mix(hash, c.min), c.max);
    }
    return hash;
}

}  // namespace vcard
