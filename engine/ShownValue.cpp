/*
 * Judges whether a slider can stand for a card's value exactly, and where it stands when it
 * cannot.
 */
#include "engine/ShownValue.h"

#include <algorithm>
#include <limits>

bool ShowsAsStored(int32_t value, int32_t min, int32_t max)
{
    constexpr int32_t Lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t Highest = std::numeric_limits<int32_t>::max();
    return value >= min && value <= max && value != Lowest && value != Highest;
}

int32_t SliderPosition(int32_t value, int32_t min, int32_t max)
{
    // An upside-down range ends at min: for 10..0, value 5 gives max(10, min(5, 10)) = 10.
    return std::max(min, std::min(value, std::max(min, max)));
}

bool ShowsAsStored(const VolumeControl& channel)
{
    const int32_t values = std::clamp(channel.Channels, 1, 2);
    for (int32_t i = 0; i < values; ++i) {
        if (!ShowsAsStored(channel.VolumeValue[static_cast<std::size_t>(i)], channel.VolumeMin, channel.VolumeMax))
            return false;
    }
    return true;
}
