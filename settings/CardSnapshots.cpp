/*
 * Swaps cards by renaming sections inside one IniFile, a switch being one put-away followed by one
 * take-out. The loops walk the copy that SectionNames returns, so erasing and renaming do not
 * disturb them. Nothing here saves: the changes wait in the IniFile until its Save or Close.
 */
#include "settings/CardSnapshots.h"

#include "base/Text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char OptionsSection[] = "OPTIONS";
constexpr char CardKey[] = "CARD";
// The channels' sections and those of the controls no channel shows.
constexpr std::string_view SnapshotPrefixes[] = {"volumectrl", "otherctrl"};

// "VolumeCtrl<n>" or "OtherCtrl<n>" in any letter case, as the file's
// reader matches names.
bool IsSnapshotSection(std::string_view name)
{
    const std::string folded = AsciiLower(name);
    // At least one digit must follow the prefix: "VolumeCtrl12" matches, "VolumeCtrl" and
    // "VolumeCtrl1a" do not.
    return std::any_of(std::begin(SnapshotPrefixes), std::end(SnapshotPrefixes), [&](std::string_view prefix) {
        return folded.starts_with(prefix) && folded.size() > prefix.size() &&
               std::all_of(folded.begin() + prefix.size(), folded.end(), [](char c) { return c >= '0' && c <= '9'; });
    });
}

std::string KeptName(std::string_view cardId, std::string_view section)
{
    return std::string(cardId) + "." + std::string(section);
}

// The snapshot section a kept one stands for; empty when it is not one of
// cardId's.
std::string KeptFor(std::string_view cardId, std::string_view name)
{
    // The dot belongs to the prefix, so that card "A1" does not claim "A10.VolumeCtrl0".
    const std::string prefix = AsciiLower(cardId) + ".";
    if (!AsciiLower(name).starts_with(prefix))
        return {};
    const std::string_view section = name.substr(prefix.size());
    return IsSnapshotSection(section) ? std::string(section) : std::string();
}

}  // namespace

std::string ReadChosenCard(const IniFile& ini)
{
    return ini.ReadString(OptionsSection, CardKey, "");
}

void StoreChosenCard(IniFile& ini, std::string_view cardId)
{
    ini.WriteString(OptionsSection, CardKey, cardId);
}

void PutAwaySnapshot(IniFile& ini, std::string_view cardId)
{
    // Older kept sections go first: if six were kept and only four are put away now, the last two
    // would otherwise come back with the next take-out.
    for (const std::string& name : ini.SectionNames()) {
        if (!KeptFor(cardId, name).empty())
            ini.EraseSection(name);
    }
    for (const std::string& name : ini.SectionNames()) {
        if (IsSnapshotSection(name))
            ini.RenameSection(name, KeptName(cardId, name));
    }
}

void TakeOutSnapshot(IniFile& ini, std::string_view cardId)
{
    for (const std::string& name : ini.SectionNames()) {
        if (IsSnapshotSection(name))
            ini.EraseSection(name);
    }
    for (const std::string& name : ini.SectionNames()) {
        if (const std::string section = KeptFor(cardId, name); !section.empty())
            ini.RenameSection(name, section);
    }
}

void SwitchSnapshot(IniFile& ini, std::string_view fromCardId, std::string_view toCardId)
{
    // Ids match without regard to letter case, as section names do, so "pch" to "PCH" leaves the
    // file alone.
    if (AsciiLower(fromCardId) == AsciiLower(toCardId))
        return;
    // This order matters: taking out first would erase the first card's sections before they are
    // kept.
    PutAwaySnapshot(ini, fromCardId);
    TakeOutSnapshot(ini, toCardId);
}
