/*
 * Maps the tray options, and one channel key per card id, to entries of a single ini section.
 * Reading and storing build the key with the same helper, so both reach the same entry.
 */
#include "settings/TraySettings.h"

namespace {

constexpr std::string_view Options = "OPTIONS";

std::string_view KeyOf(TrayOption option)
{
    switch (option) {
    case TrayOption::TrayIcon:
        return "TRAYICON";
    case TrayOption::NotifyOutsideChanges:
        return "TRAYNOTIFY";
    case TrayOption::VolumeKeys:
        break;
    }
    return "VOLUMEKEYS";
}

std::string ChannelKey(std::string_view cardId)
{
    // A card id of "card0" gives "TRAYCHANNEL.card0", which keeps the cards' entries apart.
    return "TRAYCHANNEL." + std::string(cardId);
}

}  // namespace

bool ReadTrayOption(const IniFile& ini, TrayOption option)
{
    return ini.ReadBool(Options, KeyOf(option), false);
}

void StoreTrayOption(IniFile& ini, TrayOption option, bool value)
{
    ini.WriteBool(Options, KeyOf(option), value);
}

std::string ReadTrayChannel(const IniFile& ini, std::string_view cardId)
{
    return ini.ReadString(Options, ChannelKey(cardId), "");
}

void StoreTrayChannel(IniFile& ini, std::string_view cardId, std::string_view channelKey)
{
    ini.WriteString(Options, ChannelKey(cardId), channelKey);
}
