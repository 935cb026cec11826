#include "vcard/ControlTable.h"

#include <string_view>

namespace vcard {
namespace {

constexpr auto Mixer = SND_CTL_ELEM_IFACE_MIXER;
constexpr auto Integer = SND_CTL_ELEM_TYPE_INTEGER;
constexpr auto Boolean = SND_CTL_ELEM_TYPE_BOOLEAN;

constexpr const char* CaptureSources[] = {"Mic", "Front Mic", "Line", "CD"};

// A volume starts at about two thirds of its range, a switch on.
constexpr VirtualControl Volume(const char* name, unsigned count, long max, unsigned index = 0)
{
    const int32_t start = static_cast<int32_t>(max * 2 / 3);
    return {name, Mixer, index, Integer, count, 0, max, 1, {start, start}, true, {}};
}

constexpr VirtualControl Switch(const char* name, unsigned count, unsigned index = 0)
{
    return {name, Mixer, index, Boolean, count, 0, 1, 0, {1, 1}, true, {}};
}

// Ranges as HD-audio codecs report them: 0..87 for the main amplifiers,
// 0..31 for the analog mixer inputs, 0..255 for the software PCM volume.
constexpr VirtualControl Table[] = {
    Volume("Master Playback Volume", 2, 87),
    Switch("Master Playback Switch", 1),
    Volume("Headphone Playback Volume", 2, 87, 0),
    Switch("Headphone Playback Switch", 2, 0),
    Volume("Headphone Playback Volume", 2, 87, 1),
    Switch("Headphone Playback Switch", 2, 1),
    Volume("PCM Playback Volume", 2, 255),
    // The channel positions of the first PCM: front left (3), front right (4).
    {"Playback Channel Map", SND_CTL_ELEM_IFACE_PCM, 0, Integer, 2, 0, 36, 0, {3, 4}, false, {}},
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
    {"Capture Source", Mixer, 0, SND_CTL_ELEM_TYPE_ENUMERATED, 1, 0, 0, 0, {0, 0}, true, CaptureSources},
    Switch("IEC958 Playback Switch", 1),
    {"Headphone Jack", SND_CTL_ELEM_IFACE_CARD, 0, Boolean, 1, 0, 1, 0, {1, 0}, false, {}},
};

constexpr uint32_t Fnv1a(uint32_t hash, std::string_view bytes)
{
    for (char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

}  // namespace

std::span<const VirtualControl> Controls()
{
    return Table;
}

uint32_t TableSignature()
{
    uint32_t hash = 2166136261u;
    for (const VirtualControl& c : Table) {
        hash = Fnv1a(hash, c.name);
        const char shape[] = {static_cast<char>(c.iface), static_cast<char>(c.index),
                              static_cast<char>(c.type), static_cast<char>(c.count)};
        hash = Fnv1a(hash, std::string_view(shape, sizeof shape));
    }
    return hash;
}

}  // namespace vcard
