/*
 * Takes over the numids the last event query named and answers from them; a negative count stands
 * for every strip.
 */
#include "engine/ChangedControls.h"

#include "uniaud/uniaud.h"

#include <algorithm>

void ChangedControls::Fetch(int32_t card)
{
    const int32_t count = uniaud_mixer_changed_controls(card, numids_.data(), MostNamed);
    every_ = count < 0;
    count_ = std::max(count, 0);
    // Names searches by halves, which needs ascending order.
    std::sort(numids_.begin(), numids_.begin() + count_);
}

bool ChangedControls::Names(const ChannelStrip& strip) const
{
    if (every_)
        return true;
    return Names(strip.VolId()) || (strip.HasSwitch() && Names(strip.SwId()));
}

bool ChangedControls::Names(int32_t numid) const
{
    return every_ || std::binary_search(numids_.begin(), numids_.begin() + count_, numid);
}
