#pragma once
// Whether the card is there. An unplugged card is waited for; what the
// window knew of it when it went is kept, for the snapshot at program end
// and for putting the user's values back when it returns.

#include "engine/ChannelStrip.h"
#include "engine/MixerHost.h"
#include "engine/VolumeControl.h"

#include <cstdint>
#include <vector>

// Opens the card's device afresh and reads every control, reporting
// nothing: true when it opens and no call finds it gone. Until then the
// loss goes on, and its one question has been asked.
bool CardAnswersAgain(int32_t card);

class CardPresence {
public:
    bool Gone() const { return gone_; }

    // The card went. channels are the window's channels as last read from
    // the card, strips those on show: their positions and switches are the
    // values the window last showed, and replace the channels' values.
    void Lost(VolumeControlList channels, const std::vector<const ChannelStrip*>& strips);
    // The card is back and built again; what was known of it is forgotten.
    void Returned();

    // The channels as last known while the card is gone; empty when the
    // window never had any (the card was gone from the start).
    const VolumeControlList& LastKnown() const { return lastKnown_; }

    // The window wins: each channel of the returned card that had a strip
    // and is still the same control (id, name, index, channel count and
    // range) gets the values last shown, written through host where they
    // differ; the records follow. Read-only values stay the card's, and
    // another card in the same slot keeps its own values wherever it differs.
    void PutBackShownValues(VolumeControlList& channels, MixerHost& host) const;

private:
    bool gone_ = false;
    VolumeControlList lastKnown_;
    std::vector<int32_t> shownVolumeIds_;
};
