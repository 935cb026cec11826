#pragma once
// The tray's keys under OPTIONS: the icon itself (TRAYICON), its two
// options (TRAYNOTIFY, VOLUMEKEYS), all off by default, and the channel it
// shows on each card (TRAYCHANNEL.<card id>).

#include "settings/IniFile.h"

#include <string>
#include <string_view>

enum class TrayOption { TrayIcon, NotifyOutsideChanges, VolumeKeys };

bool ReadTrayOption(const IniFile& ini, TrayOption option);
void StoreTrayOption(IniFile& ini, TrayOption option, bool value);

// The channel by its key (see TrayChannelKey); empty when none was picked.
std::string ReadTrayChannel(const IniFile& ini, std::string_view cardId);
void StoreTrayChannel(IniFile& ini, std::string_view cardId, std::string_view channelKey);
