#pragma once

#include "engine/ChannelStrip.h"

#include <array>
#include <cstdint>

// Which strips a read-back pass reads: after the card's events named the
// controls that changed, the strips of those controls, in the strips' own
// order; otherwise, and for the full pass (a device without events, new
// strips, a card back), all.
class ChangedControls {
public:
    // More named changes than this make a full pass.
    static constexpr int32_t MostNamed = 64;

    // At first every strip: the pass reads the whole card. Fetch takes
    // what the card's last event query named (uniaud_mixer_changed_controls),
    // or every strip when it did not name the changes.
    void Fetch(int32_t card);
    // Whether the pass reads this strip: its volume or its switch changed.
    bool Names(const ChannelStrip& strip) const;
    // Whether the pass reads the strip of this control.
    bool Names(int32_t numid) const;

private:
    bool every_ = true;
    std::array<int32_t, MostNamed> numids_{};  // ascending
    int32_t count_ = 0;
};
