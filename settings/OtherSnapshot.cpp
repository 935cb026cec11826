/*
 * Saves the writable controls of a list to numbered ini sections and brings them back. Saving and
 * restoring both go through ForEachWritable, so they number the sections alike. On restore a
 * section must first match the control's id, then its name, index and kind; after that StoredValue
 * turns each channel's text back into a number, and only values that differ from the record reach
 * the host.
 */
#include "settings/OtherSnapshot.h"

#include <algorithm>
#include <string>

namespace {

std::string SectionOf(std::size_t position)
{
    return "OtherCtrl" + std::to_string(position);
}

std::string ValueKey(std::size_t channel)
{
    return "Value" + std::to_string(channel + 1);
}

// These words are stored in the file and compared on restore, so changing one makes sections saved
// earlier count as another control's.
const char* KindName(OtherKind kind)
{
    switch (kind) {
    case OtherKind::Choice:
        return "Choice";
    case OtherKind::Switch:
        return "Switch";
    case OtherKind::Level:
        return "Level";
    case OtherKind::Lamp:
        return "Lamp";
    }
    return "";
}

// The card alone sets a read-only control: there is nothing to restore.
template <typename Visit>
void ForEachWritable(auto& controls, Visit visit)
{
    // Counts writable controls only: for writable, read-only, writable, the sections are
    // OtherCtrl0 and OtherCtrl1. Saving and restoring must see the writable controls in the same
    // order for the numbers to agree.
    std::size_t position = 0;
    for (auto& control : controls) {
        if (!control.readOnly)
            visit(control, SectionOf(position++));
    }
}

void SaveControl(IniFile& ini, const std::string& section, const OtherControl& control)
{
    ini.WriteInteger(section, "Id", control.id);
    ini.WriteString(section, "Name", control.name);
    ini.WriteInteger(section, "Index", control.index);
    ini.WriteString(section, "Kind", KindName(control.kind));
    ini.WriteInteger(section, "Values", static_cast<int32_t>(control.values.size()));
    for (std::size_t channel = 0; channel < control.values.size(); ++channel) {
        // The form depends on the kind: an item name, a bool or a plain number. StoredValue reads
        // it back by the same split, so the two must change together.
        const int32_t value = control.values[channel];
        if (control.kind == OtherKind::Choice)
            ini.WriteString(section, ValueKey(channel), ItemNameOf(control, value));
        else if (control.kind == OtherKind::Switch)
            ini.WriteBool(section, ValueKey(channel), value != 0);
        else
            ini.WriteInteger(section, ValueKey(channel), value);
    }
}

bool DescribesOtherControl(const IniFile& ini, const std::string& section, const OtherControl& control)
{
    // The index keeps apart controls that share a name. The id is not compared here, since
    // RestoreControl has done so already.
    return ini.ReadString(section, "Name", "") != control.name || ini.ReadInteger(section, "Index", 0) != control.index ||
           ini.ReadString(section, "Kind", "") != KindName(control.kind);
}

// The stored value of one channel as the card counts it; false when it
// cannot be applied (logged) or is not stored.
bool StoredValue(const IniFile& ini, const std::string& section, const OtherControl& control, std::size_t channel,
                 int32_t& value, MixerHost& host)
{
    const std::string key = ValueKey(channel);
    const std::string text = ini.ReadString(section, key, "");
    if (text.empty())
        return false;
    switch (control.kind) {
    case OtherKind::Choice: {
        // The position of the name in today's list becomes the value: with items "Mic" and "Line",
        // a stored "Line" gives 1, whatever its number was when saved.
        const auto found = std::find(control.items.begin(), control.items.end(), text);
        if (found == control.items.end()) {
            host.Log("RestoreState: " + key + "='" + text + "' of " + control.name +
                     " is no longer one of its items, not restored");
            return false;
        }
        value = static_cast<int32_t>(found - control.items.begin());
        return true;
    }
    case OtherKind::Switch:
        value = ini.ReadBool(section, key, false) ? 1 : 0;
        return true;
    default:
        // Level and Lamp come here. Both bounds belong to the range: with 0..31, 31 is applied and
        // 32 is logged.
        value = ini.ReadInteger(section, key, 0);
        if (value >= control.min && value <= control.max)
            return true;
        host.Log("RestoreState: " + key + "=" + std::to_string(value) + " of " + control.name + " is outside " +
                 std::to_string(control.min) + ".." + std::to_string(control.max) + ", not restored");
        return false;
    }
}

void RestoreControl(const IniFile& ini, const std::string& section, OtherControl& control, MixerHost& host)
{
    // A section that was never saved reads as id 0, so a control with another id is passed over
    // without a log line.
    if (ini.ReadInteger(section, "Id", 0) != control.id)
        return;
    if (DescribesOtherControl(ini, section, control)) {
        host.Log("RestoreState: " + section + " describes another control than " + control.name + ", not restored");
        return;
    }
    for (std::size_t channel = 0; channel < control.values.size(); ++channel) {
        int32_t stored = 0;
        // A channel that is missing, refused or already equal is skipped alone; the remaining
        // channels are still restored.
        if (!StoredValue(ini, section, control, channel, stored, host) || stored == control.values[channel])
            continue;
        const auto ch = static_cast<int32_t>(channel);
        if (control.kind == OtherKind::Switch)
            host.WriteSwitchControl(control.id, stored != 0, ch);
        else
            host.WriteVolumeControl(control.id, stored, ch);
        // Keeps the record in step with what was sent, so restoring again finds them equal and
        // writes nothing.
        control.values[channel] = stored;
    }
}

}  // namespace

void SaveOtherState(IniFile& ini, const OtherControlList& controls)
{
    ForEachWritable(controls, [&](const OtherControl& control, const std::string& section) {
        // Keys of a control that held the section before would read as this one's.
        if (ini.ReadInteger(section, "Id", 0) != control.id)
            ini.EraseSection(section);
        SaveControl(ini, section, control);
    });
}

void RestoreOtherState(const IniFile& ini, OtherControlList& controls, MixerHost& host)
{
    ForEachWritable(controls, [&](OtherControl& control, const std::string& section) {
        RestoreControl(ini, section, control, host);
    });
}
