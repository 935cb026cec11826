#include "engine/FirstStartCard.h"

#include "engine/ControlDiscovery.h"
#include "engine/SilentHost.h"
#include "uniaud/uniaud.h"

bool CardHasChannels(int32_t card, ChannelKinds kinds)
{
    const int32_t count = uniaud_mixer_get_ctls_number(card);
    if (count <= 0)
        return false;
    // Looking at a card is not using it: what it cannot answer is not the
    // user's business.
    SilentHost host;
    MixerControlList controls;
    BuildControlsList(card, count, controls, host);
    VolumeControlList channels;
    BuildVolumeControlsList(controls, channels, kinds);
    return !channels.empty();
}

int32_t FirstStartCard(int32_t cardCount, ChannelKinds kinds)
{
    if (cardCount <= 1 || CardHasChannels(0, kinds))
        return 0;
    for (int32_t card = 1; card < cardCount; ++card) {
        if (CardHasChannels(card, kinds))
            return card;
    }
    return 0;
}
