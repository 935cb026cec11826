#pragma once
// The controls no channel shows, each as a strip of its own kind: a choice
// (an enumerated control), a switch (a boolean of no channel), a level (an
// integer that no channel and no volume option shows) and a lamp (a
// read-only boolean, such as a jack's detection on the card's interface).

#include "engine/MixerControl.h"
#include "engine/MixerHost.h"
#include "engine/VolumeControl.h"

#include <cstdint>
#include <string>
#include <vector>

enum class OtherKind { Choice, Switch, Level, Lamp };

struct OtherControl {
    int32_t id = 0;  // numid
    std::string name{};
    int32_t iface = 0;
    int32_t index = 0;
    OtherKind kind = OtherKind::Switch;
    // The card sets the values and nobody may: the strip follows them and
    // never writes. A lamp is always read-only.
    bool readOnly = false;
    int32_t min = 0;  // a level's range
    int32_t max = 0;
    int32_t step = 0;
    std::vector<std::string> items{};  // a choice's item names, in item order
    // One per value the strip shows: an item number, 0 / 1, or a level.
    std::vector<int32_t> values{};

    bool operator==(const OtherControl&) const = default;
};

using OtherControlList = std::vector<OtherControl>;

// A strip shows at most this many values of one control; a level two, as a
// channel strip does.
inline constexpr int32_t MaxOtherValues = 8;

// The shown name: the control's name with its index where that is not 0.
std::string ShownNameOf(const OtherControl& control);
// The name of a choice's item of number `value`; the number where the
// choice has no such item. (Inline: the snapshot, which does not link the
// engine, stores a choice by it.)
inline std::string ItemNameOf(const OtherControl& control, int32_t value)
{
    const bool known = value >= 0 && static_cast<std::size_t>(value) < control.items.size();
    return known ? control.items[static_cast<std::size_t>(value)] : std::to_string(value);
}

// Which controls of the mixer interface (`mixer`, as discovery keeps them)
// and of the card's own interface (`card`) become strips, in numid order,
// without values or items yet. A control that a channel shows, or that one
// of the volume options would show, belongs to the channels; byte and
// IEC958 status controls, and controls of other types, are left out.
OtherControlList OtherControlsOf(const MixerControlList& mixer, const MixerControlList& card);

// Reads each control's items and current values from the card. A control
// whose values cannot be read is logged and left out; an item without a
// name keeps its number as its name.
void ReadOtherControls(int32_t card, OtherControlList& controls, MixerHost& host);

// The "Hide unused controls" mark: a switch is in use while one of its
// values is on; a choice, a level and a lamp always are.
bool OtherInUse(const OtherControl& control);
