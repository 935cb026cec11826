#pragma once
// The snapshot of the controls no channel shows: one "OtherCtrl<n>" section
// per writable control of the list, beside the channels' "VolumeCtrl<n>"
// sections, which it leaves alone. A choice is kept by its item's name, so
// that a driver that renumbers its items restores the same choice.

#include "engine/MixerHost.h"
#include "engine/OtherControls.h"
#include "settings/IniFile.h"

// Writes every writable control's section, named by its place among them.
void SaveOtherState(IniFile& ini, const OtherControlList& controls);

// Writes the stored values that differ from the card's through host and
// into the records. A section of another control (its id differs) is
// skipped; one whose name or kind differs, a stored item that the choice
// no longer has and a level outside the range are logged and not applied.
void RestoreOtherState(const IniFile& ini, OtherControlList& controls, MixerHost& host);
