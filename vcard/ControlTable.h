#pragma once
// The controls of the virtual card, modelled on a typical desktop HD-audio
// codec. A control's numid is its position in the table + 1.

#include <alsa/asoundlib.h>

#include <array>
#include <cstdint>
#include <span>

namespace vcard {

// Every control has one or two values (mono or stereo).
inline constexpr unsigned MaxChannels = 2;

struct VirtualControl {
    const char* name;
    snd_ctl_elem_iface_t iface;
    unsigned index;
    snd_ctl_elem_type_t type;
    unsigned count;
    long min;
    long max;
    long step;
    std::array<int32_t, MaxChannels> initial;
    bool writable;
    std::span<const char* const> items;  // names of an enumerated control's items
};

std::span<const VirtualControl> Controls();

// Changes whenever the table changes shape, so that a state file written by
// another build of the card is recognised and started afresh.
uint32_t TableSignature();

}  // namespace vcard
