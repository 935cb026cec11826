#pragma once
// The driver interface numbers a card's controls 1..count; ALSA's numids
// may have gaps (controls a driver removed, user controls added later).
// This is the mapping between the two, made from one listing of the card.

#include <cstdint>
#include <span>
#include <vector>

namespace uniaud {

class ControlNumbering {
public:
    // Numbers a listing of ALSA numids (in any order) anew: 1..count in
    // ascending ALSA numid order, a numid listed twice once. What an
    // earlier listing numbered is forgotten.
    void Relist(std::span<const unsigned> alsaNumids);

    int32_t Count() const { return static_cast<int32_t>(alsaNumids_.size()); }
    // The ALSA numid behind an interface numid; 0 outside 1..count.
    unsigned AlsaNumid(int32_t numid) const;
    // The interface numid of an ALSA numid; 0 for one not listed.
    int32_t InterfaceNumid(unsigned alsaNumid) const;

private:
    std::vector<unsigned> alsaNumids_;  // ascending; [n - 1] is interface numid n
};

}  // namespace uniaud
