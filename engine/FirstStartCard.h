#pragma once
// The card a start mixes when the user has chosen none.

#include "engine/ChannelPairing.h"

#include <cstdint>

// Whether the card has a channel of the given kinds. A card that cannot be
// read has none; nothing is logged or asked.
bool CardHasChannels(int32_t card, ChannelKinds kinds);

// Card 0, unless it has no channel and a later card has: then the first
// such card (a machine whose card 0 is its HDMI output). Card 0 also when
// no card has a channel.
int32_t FirstStartCard(int32_t cardCount, ChannelKinds kinds);
