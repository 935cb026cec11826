/*
 * Sorts a listing into a vector whose positions, counted from one, serve as interface numids.
 */
#include "uniaud/ControlNumbering.h"

#include <algorithm>

namespace uniaud {

void ControlNumbering::Relist(std::span<const unsigned> alsaNumids)
{
    alsaNumids_.assign(alsaNumids.begin(), alsaNumids.end());
    std::sort(alsaNumids_.begin(), alsaNumids_.end());
    // std::unique drops only adjacent repeats, so the sort must come first.
    alsaNumids_.erase(std::unique(alsaNumids_.begin(), alsaNumids_.end()), alsaNumids_.end());
}

unsigned ControlNumbering::AlsaNumid(int32_t numid) const
{
    if (numid < 1 || numid > Count())
        return 0;
    // After listing 9, 2, 9, 5, numid 2 yields 5.
    return alsaNumids_[static_cast<std::size_t>(numid) - 1];
}

}  // namespace uniaud
