#pragma once

#include "engine/MixerControl.h"
#include "engine/MixerHost.h"

#include <cstdint>

// Replaces `controls` with every readable mixer control of the card, numids
// 1 to controlCount in ascending order. A failing driver call is reported
// through host.ShowError and its control left out; the loop goes on.
void BuildControlsList(int32_t card, int32_t controlCount, MixerControlList& controls, MixerHost& host);
