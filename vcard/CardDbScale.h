#pragma once
// The dB scale of a card file's control, in ALSA's TLV form, for the
// virtual card's TLV callback.

#include "vcard/ControlTable.h"

#include <alsa/asoundlib.h>

#include <string>
#include <vector>

namespace vcard {

// From the control's comment block: its "tlv" (hex, as alsactl stores it
// for user controls) where it holds a dB scale; else a min-max scale built
// from "dbmin" and "dbmax", the muting kind where dbmin is alsa-lib's mute
// gain. Empty for a control with neither, or with values that do not make
// a scale. `control` is the control as read so far (range, values).
std::vector<unsigned> DbScaleOf(snd_config_t* comment, const VirtualControl& control);

// What makes the comment's "dbmin" and "dbmax" no scale at all (dbmin above
// dbmax), or empty.
std::string DbScaleFault(snd_config_t* comment);

}  // namespace vcard
