#pragma once
// The mixer snapshot: one "VolumeCtrl<n>" section per channel.

#include "engine/MixerHost.h"
#include "engine/VolumeControl.h"
#include "settings/IniFile.h"

// Writes every channel's section; existing keys keep their place, stale keys stay.
void SaveState(IniFile& ini, const VolumeControlList& channels);

// Writes the stored values of every matching channel to the card through
// host and into the records; a channel whose section disagrees in name,
// switch id or channel count gets one warning and nothing applied. A stored
// volume outside the channel's range is logged and not applied.
void RestoreState(const IniFile& ini, VolumeControlList& channels, MixerHost& host);
