#pragma once
// The mixer snapshot: one "VolumeCtrl<n>" section per channel.

#include "engine/MixerHost.h"
#include "engine/VolumeControl.h"
#include "settings/IniFile.h"

// Writes every channel's section, named by its position in channels:
// existing keys keep their place. Keys the save does not write stay, unless
// the section held another control before.
void SaveState(IniFile& ini, const VolumeControlList& channels);

// The save for channels read from a card that failed to answer for some of
// its controls: their positions are not the card's, so each channel goes
// into the section that already describes it (same ids, name and channel
// count), or one that holds no channel yet, and every other section stays
// as it is. Returns how many channels were saved.
std::size_t SaveReadChannels(IniFile& ini, const VolumeControlList& channels);

// Writes the stored values of every matching channel to the card through
// host and into the records. A channel whose section by position holds
// another control takes the section that describes it, if any; one whose
// section disagrees in name, switch id or channel count gets one warning
// and nothing applied. A stored volume outside the channel's range is
// logged and not applied; read-only volumes and switches keep the card's
// values.
void RestoreState(const IniFile& ini, VolumeControlList& channels, MixerHost& host);
