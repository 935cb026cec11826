/*
 * Picks the tray's channel, turns its reading into an icon name and a tooltip, and works out the
 * value a turn of the wheel leads to. The functions keep no state: LevelOf gives the level that
 * IconNameOf names, and NotchesIn gives the count that AfterNotches takes.
 */
#include "engine/TrayChannel.h"

#include <algorithm>

std::string TrayChannelKey(const VolumeControl& channel)
{
    return channel.volumeIndex == 0 ? channel.VolumeName
                                    : channel.VolumeName + "#" + std::to_string(channel.volumeIndex);
}

int TrayChannelOf(const VolumeControlList& channels, const std::string& remembered)
{
    if (channels.empty())
        return -1;
    const auto index = [&](auto it) { return static_cast<int>(it - channels.begin()); };
    // A remembered key that matches nothing falls through to the defaults below.
    if (!remembered.empty()) {
        const auto found = std::find_if(channels.begin(), channels.end(),
                                        [&](const VolumeControl& c) { return TrayChannelKey(c) == remembered; });
        if (found != channels.end())
            return index(found);
    }
    const auto master = std::find_if(channels.begin(), channels.end(), [](const VolumeControl& c) {
        return !c.IsCapture && c.VolumeName.find("Master") != std::string::npos;
    });
    return master != channels.end() ? index(master) : 0;
}

TrayLevel LevelOf(const TrayReading& reading)
{
    // The louder side decides, so a stereo channel is muted by volume only when both sides are at
    // the minimum.
    const int32_t value = reading.stereo ? std::max(reading.left, reading.right) : reading.left;
    const int64_t range = int64_t{reading.max} - reading.min;
    if (!reading.on || value <= reading.min || range <= 0)
        return TrayLevel::Muted;
    const int64_t part = int64_t{value} - reading.min;
    // Multiplying instead of dividing keeps the thirds exact: in 0..100, 33 is low (99 <= 100), 34
    // medium, and 67 high (201 > 200).
    if (3 * part <= range)
        return TrayLevel::Low;
    return 3 * part <= 2 * range ? TrayLevel::Medium : TrayLevel::High;
}

const char* IconNameOf(TrayLevel level)
{
    switch (level) {
    case TrayLevel::Muted:
        return "audio-volume-muted";
    case TrayLevel::Low:
        return "audio-volume-low";
    case TrayLevel::Medium:
        return "audio-volume-medium";
    case TrayLevel::High:
        break;
    }
    return "audio-volume-high";
}

std::string TrayToolTip(const std::string& card, const std::string& channel, const TrayReading& reading,
                        const std::string& db)
{
    std::string value = std::to_string(reading.left);
    if (reading.stereo && reading.right != reading.left)
        value += " / " + std::to_string(reading.right);
    std::string text = card.empty() ? "" : card + "\n";
    text += channel + ": " + value;
    if (!db.empty())
        text += " (" + db + ")";
    if (!reading.on)
        text += ", Off";
    return text;
}

int32_t AfterNotches(int32_t value, int notches, int32_t step, int32_t min, int32_t max)
{
    // A step below 1 counts as 1, so the wheel still moves the value. The 64-bit sum cannot
    // overflow before it is clamped.
    const int64_t moved = int64_t{value} + int64_t{notches} * std::max(step, 1);
    return static_cast<int32_t>(std::clamp<int64_t>(moved, min, std::max(min, max)));
}

int NotchesIn(int delta)
{
    if (delta == 0)
        return 0;
    // 240 gives 2 notches and 180 gives 1. Below 120 only the sign counts, and it is turned round:
    // 3 gives -1.
    if (delta >= 120 || delta <= -120)
        return delta / 120;
    return delta > 0 ? -1 : 1;
}
