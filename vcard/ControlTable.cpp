/*
 * Builds the built-in control table once, and answers the questions that depend on a control's
 * type: how many values it stores, its largest value and its largest count. The small builders
 * nest: the inner one makes a volume or a switch, the outer one adds a dB scale or turns it
 * read-only, and MakeTable lists the results and numbers them by position. TableSignature folds
 * the shape of a whole set into 32 bits, which the plugin hands over when it opens its state file.
 */
#include "vcard/ControlTable.h"

#include <climits>
#include <string_view>

namespace vcard {
namespace {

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
    // Multiplying before dividing keeps small ranges useful: 0..87 starts at 174 / 3 = 58, 0..3 at
    // 2.
    c.initial.assign(count, max * 2 / 3);
    return c;
}

// alsa-lib's dB scale: the gain of the minimum and of each step, in
// hundredths of a dB, the minimum muting or not.
VirtualControl WithDbScale(VirtualControl c, int min, int step, bool mute)
{
    // The 8 is the length in bytes of the two words after it. With these numbers a main amplifier
    // tops out at -6525 + 87 * 75 = 0 dB, and a mixer input at -3450 + 31 * 150 = 1200, which is
    // +12 dB.
    SetDbScale(c, {SND_CTL_TLVT_DB_SCALE, 8, static_cast<unsigned>(min), static_cast<unsigned>(step) | (mute ? 0x10000u : 0)});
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

// Replaces the access bits outright, so a dB scale would have to be added after this call: the TLV
// bits SetDbScale sets before it would be lost.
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
    // max stays 0 here; MaxValue derives 3 from the four items, and a value is an index into them.
    c.name = "Capture Source";
    c.type = SND_CTL_ELEM_TYPE_ENUMERATED;
    c.items = {"Mic", "Front Mic", "Line", "CD"};
    c.initial = {0};
    return c;
}

VirtualControl Amplifier(const char* name, unsigned index = 0)
{
    return WithDbScale(Volume(name, 2, 87, index), -6525, 75, true);
}

VirtualControl MixerInput(const char* name, unsigned count = 2)
{
    return WithDbScale(Volume(name, count, 31), -3450, 150, false);
}

// Ranges and dB scales as HD-audio codecs report them: 0..87 in 0.75 dB
// steps for the main amplifiers, 0..31 in 1.5 dB steps for the analog mixer
// inputs, 0..255 for the software PCM volume.
std::vector<VirtualControl> MakeTable()
{
    VirtualControl channelMap = Volume("Playback Channel Map", 2, 36);
    channelMap.step = 0;
    // The two Headphone pairs share their names and differ only in index, which a lookup by name
    // needs to tell them apart.
    std::vector<VirtualControl> table = {
        Amplifier("Master Playback Volume"),
        Switch("Master Playback Switch", 1),
        Amplifier("Headphone Playback Volume", 0),
        Switch("Headphone Playback Switch", 2, 0),
        Amplifier("Headphone Playback Volume", 1),
        Switch("Headphone Playback Switch", 2, 1),
        WithDbScale(Volume("PCM Playback Volume", 2, 255), -5100, 20, true),
        // The channel positions of the first PCM: front left (3), front right (4).
        ReadOnly(channelMap, SND_CTL_ELEM_IFACE_PCM, {3, 4}),
        Amplifier("Front Playback Volume"),
        Switch("Front Playback Switch", 2),
        MixerInput("Line Playback Volume"),
        Switch("Line Playback Switch", 2),
        MixerInput("CD Playback Volume"),
        Switch("CD Playback Switch", 2),
        MixerInput("Mic Playback Volume"),
        Switch("Mic Playback Switch", 2),
        MixerInput("Beep Playback Volume", 1),
        Switch("Beep Playback Switch", 1),
        WithDbScale(Volume("Capture Volume", 2, 63), -1725, 75, false),
        Switch("Capture Switch", 2),
        WithDbScale(Volume("Mic Boost Volume", 2, 3), 0, 1000, false),
        CaptureSource(),
        Switch("IEC958 Playback Switch", 1),
        ReadOnly(Switch("Headphone Jack", 1), SND_CTL_ELEM_IFACE_CARD, {1}),
    };
    // Numids follow the order above, so inserting an entry renumbers all later ones.
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i].numid = static_cast<unsigned>(i + 1);
    return table;
}

constexpr uint32_t Fnv1a(uint32_t hash, std::string_view bytes)
{
    // The cast keeps a byte above 127 from being sign-extended into the upper bits of the hash.
    for (char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

template <typename T>
uint32_t Mix(uint32_t hash, const T& value)
{
    // Hashes the value's bytes as they lie in memory, so T must have no padding; the calls pass
    // unsigned and long long.
    return Fnv1a(hash, std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
}

}  // namespace

void SetDbScale(VirtualControl& control, std::vector<unsigned> tlv)
{
    control.tlv = std::move(tlv);
    if (!control.tlv.empty())
        control.access |= SND_CTL_EXT_ACCESS_TLV_READ | SND_CTL_EXT_ACCESS_TLV_CALLBACK;
}

unsigned ValueCount(const VirtualControl& control)
{
    return control.type == SND_CTL_ELEM_TYPE_IEC958 ? static_cast<unsigned>(sizeof(snd_aes_iec958_t))
                                                    : control.count;
}

int64_t MaxValue(const VirtualControl& control)
{
    switch (control.type) {
    case SND_CTL_ELEM_TYPE_ENUMERATED:
        // Four items give 3. No items give -1, which with a min of 0 leaves no value that can be
        // written.
        return static_cast<int64_t>(control.items.size()) - 1;
    case SND_CTL_ELEM_TYPE_BYTES:
    case SND_CTL_ELEM_TYPE_IEC958:
        return UCHAR_MAX;
    default:
        return control.max;
    }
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
        // The item count stands in for the range of an enumerated control, whose max is not what
        // limits it. Access bits, step, dB scale, initial values and item texts are not mixed in,
        // so changing only those leaves the signature as it was.
        for (unsigned field : {c.numid, static_cast<unsigned>(c.iface), c.device, c.subdevice, c.index,
                               static_cast<unsigned>(c.type), ValueCount(c), static_cast<unsigned>(c.items.size())})
            hash = Mix(hash, field);
        // Values kept from another range could lie outside this one.
        hash = Mix(Mix(hash, c.min), c.max);
    }
    return hash;
}

}  // namespace vcard
