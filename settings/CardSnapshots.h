#pragma once
// The snapshots of several cards in one settings file. The "VolumeCtrl<n>"
// and "OtherCtrl<n>" sections describe the card in use; every other card the
// user has used keeps its own as "<card id>.VolumeCtrl<n>" (and so on) until
// it is chosen again.
// OPTIONS CARD names the card in use by its ALSA id.

#include "settings/IniFile.h"

#include <string>
#include <string_view>

// The card the user chose; empty when none was stored.
std::string ReadChosenCard(const IniFile& ini);
void StoreChosenCard(IniFile& ini, std::string_view cardId);

// Moves the snapshot sections of the card in use under cardId's name, in
// place of what was kept under it before.
void PutAwaySnapshot(IniFile& ini, std::string_view cardId);
// Makes the sections kept under cardId's name the snapshot sections again;
// the snapshot sections there were go (put them away first). A card never
// used before leaves no snapshot sections at all.
void TakeOutSnapshot(IniFile& ini, std::string_view cardId);

// The user turns from one card to another: the first card's snapshot is put
// away and the second's taken out.
void SwitchSnapshot(IniFile& ini, std::string_view fromCardId, std::string_view toCardId);
