#pragma once

#include "engine/MixerControl.h"
#include "engine/MixerHost.h"

#include <cstdint>

// Replaces `controls` with every readable mixer control of the card, numids
// 1 to controlCount in ascending order. A failing driver call is reported
// through host.ShowError and its control left out; the loop goes on, unless
// the card has gone (uniaud_card_gone): then the list is left empty, and
// the one report is all the user is asked.
// Returns how many controls could not be read (all of them when the card
// gives no control list or has gone), so that a caller can tell a partial
// list.
// With cardControls, the same pass keeps there the controls of the card's
// own interface (jack detection), which the mixer's list leaves out.
int32_t BuildControlsList(int32_t card, int32_t controlCount, MixerControlList& controls, MixerHost& host,
                          MixerControlList* cardControls = nullptr);
