#pragma once

#include "engine/ChannelStrip.h"
#include "engine/MixerHost.h"

#include <cstdint>

// One strip's share of a read-back pass: reads its switch and, while the
// channel is on, its volumes from the driver. Where they differ, the strip
// follows the driver, or in master mode the strip's values are written
// back through the host; a read-only volume or switch follows the driver in
// either mode. Texts are built only when something fails, so a
// pass over agreeing values allocates nothing. Once the card has gone
// (uniaud_card_gone), the strip asks nothing more of it.
void RefreshStrip(ChannelStrip& strip, bool masterMode, int32_t card, MixerHost& host);
