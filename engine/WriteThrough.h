#pragma once

#include "engine/MixerHost.h"
#include "engine/VolumeControl.h"

#include <cstdint>

// One driver write each, at once. A refused write is logged ("WVC2",
// "WSC2") and reported through host.ShowError ("WVC3", "WSC3"); nothing is
// retried or undone.
void WriteVolumeControl(MixerHost& host, int32_t card, int32_t volumeId, int32_t value, int32_t channel);

// A switch is one mute however many values it has: after a write to channel
// 0 has succeeded, the switch's other values (`switchValues` in all) get the
// same state, each write reported alike. A write to another channel is that
// write alone.
void WriteSwitchControl(MixerHost& host, int32_t card, int32_t switchId, bool state, int32_t channel,
                        int32_t switchValues);

// The number of values of a channel's switch, as discovery found it; 1 for
// a switch that no channel has.
int32_t SwitchValuesOf(const VolumeControlList& channels, int32_t switchId);
