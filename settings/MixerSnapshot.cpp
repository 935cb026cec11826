#include "settings/MixerSnapshot.h"

#include <optional>
#include <string>

namespace {

std::string SectionOf(std::size_t position)
{
    return "VolumeCtrl" + std::to_string(position);
}

void SaveChannel(IniFile& ini, const std::string& section, const VolumeControl& channel)
{
    ini.WriteInteger(section, "VolId", channel.VolumeId);
    ini.WriteString(section, "VolName", channel.VolumeName);
    ini.WriteInteger(section, "VolValue1", channel.VolumeValue[0]);
    ini.WriteInteger(section, "Channels", channel.Channels);
    if (channel.Channels == 2)
        ini.WriteInteger(section, "VolValue2", channel.VolumeValue[1]);
    ini.WriteBool(section, "HasSwitch", channel.HasSwitch);
    ini.WriteInteger(section, "SwId", channel.SwitchId);
    if (channel.HasSwitch) {
        ini.WriteString(section, "SwName", channel.SwitchName);
        ini.WriteBool(section, "SwState", channel.SwitchState[0]);
    }
}

// A section that held another control must not hand that control's second
// value or switch to the channel that takes its place: at the next start
// they would read as this channel's.
void DropKeysOfOtherControl(IniFile& ini, const std::string& section, const VolumeControl& channel)
{
    if (ini.ReadInteger(section, "VolId", 0) == channel.VolumeId)
        return;
    if (channel.Channels != 2)
        ini.DeleteKey(section, "VolValue2");
    if (!channel.HasSwitch) {
        ini.DeleteKey(section, "SwName");
        ini.DeleteKey(section, "SwState");
    }
}

bool DescribesOtherControl(const IniFile& ini, const std::string& section, const VolumeControl& channel)
{
    return ini.ReadString(section, "VolName", "") != channel.VolumeName ||
           ini.ReadInteger(section, "SwId", 0) != channel.SwitchId ||
           ini.ReadInteger(section, "Channels", 0) != channel.Channels;
}

void RestoreVolume(const IniFile& ini, const std::string& section, VolumeControl& channel, int32_t driverChannel,
                   MixerHost& host)
{
    const char* key = driverChannel == 0 ? "VolValue1" : "VolValue2";
    const int32_t stored = ini.ReadInteger(section, key, 0);
    // The hardware sets a read-only volume; the card's value stands.
    if (stored == channel.VolumeValue[driverChannel] || channel.VolumeReadOnly)
        return;
    // A value saved under another range (another card with the same names,
    // another driver) would be refused, or clamped to the maximum by the
    // strip: the channel keeps the card's own value instead.
    if (stored < channel.VolumeMin || stored > channel.VolumeMax) {
        host.Log("RestoreState: " + std::string(key) + "=" + std::to_string(stored) + " of " + channel.VolumeName +
                 " is outside " + std::to_string(channel.VolumeMin) + ".." + std::to_string(channel.VolumeMax) +
                 ", not restored");
        return;
    }
    host.WriteVolumeControl(channel.VolumeId, stored, driverChannel);
    channel.VolumeValue[driverChannel] = stored;
}

std::optional<std::string> OwnSection(const IniFile& ini, const VolumeControl& channel);

void RestoreChannel(const IniFile& ini, std::string section, VolumeControl& channel, MixerHost& host)
{
    // A section saved while a control did not answer may stand elsewhere.
    if (ini.ReadInteger(section, "VolId", 0) != channel.VolumeId) {
        const std::optional<std::string> own = OwnSection(ini, channel);
        if (!own)
            return;
        section = *own;
    }
    if (DescribesOtherControl(ini, section, channel)) {
        host.ShowWarning("RestoreState: Inconsistent restore data");
        return;
    }
    RestoreVolume(ini, section, channel, 0, host);
    if (channel.Channels == 2)
        RestoreVolume(ini, section, channel, 1, host);
    // The card's own switch wins over a hand-edited "HasSwitch": "True" on a
    // channel without a switch would send writes to control id 0, "False"
    // on a channel with one would make every read-back pass report the
    // mismatch. Only a stored switch state is applied.
    if (!channel.HasSwitch || channel.SwitchReadOnly || !ini.ReadBool(section, "HasSwitch", false))
        return;
    const bool stored = ini.ReadBool(section, "SwState", false);
    if (stored == channel.SwitchState[0])
        return;
    host.WriteSwitchControl(channel.SwitchId, stored, 0);
    channel.SwitchState[0] = stored;
}

// The section that already describes this very channel, or none.
std::optional<std::string> OwnSection(const IniFile& ini, const VolumeControl& channel)
{
    for (std::size_t i = 0; i < ini.SectionCount(); ++i) {
        const std::string section = SectionOf(i);
        if (ini.ReadInteger(section, "VolId", 0) == channel.VolumeId && !DescribesOtherControl(ini, section, channel))
            return section;
    }
    return std::nullopt;
}

// A section that holds no channel: the preferred one, or the first.
std::string FreeSection(const IniFile& ini, std::size_t preferred)
{
    auto free = [&](std::size_t position) { return ini.ReadInteger(SectionOf(position), "VolId", 0) == 0; };
    if (free(preferred))
        return SectionOf(preferred);
    std::size_t position = 0;
    while (!free(position))
        ++position;
    return SectionOf(position);
}

}  // namespace

void SaveState(IniFile& ini, const VolumeControlList& channels)
{
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const std::string section = SectionOf(i);
        DropKeysOfOtherControl(ini, section, channels[i]);
        SaveChannel(ini, section, channels[i]);
    }
}

std::size_t SaveReadChannels(IniFile& ini, const VolumeControlList& channels)
{
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // A channel never saved (a first run) takes a section of its own,
        // at its place among the channels read where that is free.
        const std::optional<std::string> own = OwnSection(ini, channels[i]);
        const std::string section = own ? *own : FreeSection(ini, i);
        if (!own)
            DropKeysOfOtherControl(ini, section, channels[i]);
        SaveChannel(ini, section, channels[i]);
    }
    return channels.size();
}

void RestoreState(const IniFile& ini, VolumeControlList& channels, MixerHost& host)
{
    for (std::size_t i = 0; i < channels.size(); ++i)
        RestoreChannel(ini, SectionOf(i), channels[i], host);
}
