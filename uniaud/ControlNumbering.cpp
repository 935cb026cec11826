/*
 * Keeps one sorted, duplicate-free list of ALSA numids, in which position plus one is the
 * interface numid, so both lookups read the same list.
 */
#include "uniaud/ControlNumbering.h"

#include <algorithm>

namespace uniaud {

void ControlNumbering::Relist(std::span<const unsigned> alsaNumids)
{
    alsaNumids_.assign(alsaNumids.begin(), alsaNumids.end());
    // Sorting comes first because std::unique drops only adjacent equals: 7, 3, 7 becomes 3, 7.
    std::sort(alsaNumids_.begin(), alsaNumids_.end());
    alsaNumids_.erase(std::unique(alsaNumids_.begin(), alsaNumids_.end()), alsaNumids_.end());
}

unsigned ControlNumbering::AlsaNumid(int32_t numid) const
{
    if (numid < 1 || numid > Count())
        return 0;
    return alsaNumids_[static_cast<std::size_t>(numid) - 1];
}

int32_t ControlNumbering::InterfaceNumid(unsigned alsaNumid) const
{
    const auto found = std::lower_bound(alsaNumids_.begin(), alsaNumids_.end(), alsaNumid);
    if (found == alsaNumids_.end() || *found != alsaNumid)
        return 0;
    return static_cast<int32_t>(found - alsaNumids_.begin()) + 1;
}

}  // namespace uniaud
