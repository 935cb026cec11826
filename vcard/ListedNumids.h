#pragma once
// alsa-lib numbers the controls of an external control plugin by position:
// its control_ext.c lists every control with numid = offset + 1, whatever
// the plugin says. A card file's numids have gaps (controls the driver
// removed, numids past 200 on a card of 197 controls), and amixer should
// show them as the real card does.

#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

namespace vcard {

// The numid to list for the control at a position of the card.
using NumidAt = unsigned (*)(snd_ctl_ext_t* ext, unsigned position);

// Makes the handle of `ext` list its controls under the numids `numidAt`
// gives. It puts a wrapper around alsa-lib's list operation of the handle,
// reached through alsa-lib's private handle layout; the layout is checked
// against alsa-lib's public accessors and the wrapper tried before it is
// kept. false, with alsa-lib's own numbering left in place, where any of
// that does not hold.
bool ListFileNumids(snd_ctl_ext_t* ext, NumidAt numidAt);

// Whether alsa-lib is listing the controls, on this thread, through the
// wrapper. Outside a listing alsa-lib asks the plugin's elem_list callback
// for offset numid - 1 to find the control of a numid (control_ext.c's
// get_elem), so the callback must then read the offset as a numid.
bool ListingInProgress();

}  // namespace vcard
