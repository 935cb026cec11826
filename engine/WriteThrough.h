#pragma once

#include "engine/MixerHost.h"

#include <cstdint>

// One driver write each, at once. A refused write is logged ("WVC2",
// "WSC2") and reported through host.ShowError ("WVC3", "WSC3"); nothing is
// retried or undone.
void WriteVolumeControl(MixerHost& host, int32_t card, int32_t volumeId, int32_t value, int32_t channel);
void WriteSwitchControl(MixerHost& host, int32_t card, int32_t switchId, bool state, int32_t channel);
