#pragma once
// The controls of the virtual card: either the built-in table, modelled on a
// typical desktop HD-audio codec, or a real card's set read from a file that
// `alsactl store` wrote (CardFile.h). The card lists its controls in this
// order, and alsa-lib numbers them by position, 1..count, as it does for
// every external control plugin.

#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vcard {

struct VirtualControl {
    unsigned numid = 0;  // as the card file says; the card lists its controls as 1..count
    std::string name{};
    snd_ctl_elem_iface_t iface = SND_CTL_ELEM_IFACE_MIXER;
    unsigned device = 0;
    unsigned subdevice = 0;
    unsigned index = 0;
    snd_ctl_elem_type_t type = SND_CTL_ELEM_TYPE_INTEGER;
    unsigned count = 1;
    long long min = 0;
    long long max = 0;
    long long step = 0;
    unsigned access = SND_CTL_EXT_ACCESS_READWRITE;  // SND_CTL_EXT_ACCESS_* bits
    std::vector<std::string> items{};                // an enumerated control's item names
    std::vector<int64_t> initial{};                  // ValueCount() values
    std::vector<unsigned> tlv{};                     // the dB scale (TLV words); empty for none
};

// Gives a control its dB scale and the access bits through which alsa-lib
// asks the plugin's TLV callback for it.
void SetDbScale(VirtualControl& control, std::vector<unsigned> tlv);

// How many values a control stores: its count, or for IEC958 the bytes of
// one snd_aes_iec958_t (status, subcode, padding, subframe).
unsigned ValueCount(const VirtualControl& control);

// The largest value a control takes; every type's smallest is its `min`.
int64_t MaxValue(const VirtualControl& control);

// The largest count alsa-lib's value record holds for a type, 0 for a type
// the card does not know.
unsigned MaxCount(snd_ctl_elem_type_t type);

const std::vector<VirtualControl>& BuiltInControls();

// Changes whenever the controls change shape, so that a state file written
// for another card is recognised and started afresh.
uint32_t TableSignature(std::span<const VirtualControl> controls);

}  // namespace vcard
