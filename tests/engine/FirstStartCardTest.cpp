// The card a start without a choice mixes, on real machines' card files:
// card 0 unless it has no channels and a later card has (the channel counts
// are those of tests/engine/channels).

#include "VirtualCardFixture.h"
#include "engine/FirstStartCard.h"
#include "uniaud/AlsaBackend.h"
#include "uniaud/Backend.h"

#include <gtest/gtest.h>

namespace {

struct Machine {
    const char* file;
    int32_t blocks;  // the file's cards, which come first in the machine's list
    ChannelKinds kinds;
    int32_t expected;
    const char* why;
};

const Machine Machines[] = {
    {"usb-focusrite-scarlett-plus-hda-3cards", 3, {}, 1, "HDMI card 0 without channels, the USB interface next"},
    {"usb-focusrite-scarlett-plus-hda-3cards", 3, {.capture = true}, 1, "HDMI has no capture level either"},
    {"usb-headset-plus-pch-hdmi", 3, {}, 0, "card 0 has channels"},
    {"ac97-intel8x0-ich4-plus-modem", 2, {}, 0, "card 0 has channels, the modem none"},
    {"cherrytrail-max98090-no-playback-volume", 3, {}, 0, "no card has a channel: card 0"},
    {"cherrytrail-max98090-no-playback-volume", 3, {.allVolumes = true}, 1,
     "the codec's volumes without a direction are channels under Show all volumes"},
};

class FirstStartCardOnRealMachines : public VirtualCardTest {};

TEST_F(FirstStartCardOnRealMachines, IsCardZeroUnlessItHasNoChannelAndALaterOneHas)
{
    for (const Machine& machine : Machines) {
        UseCardFile(CardsDirectory + "/" + machine.file + ".state", "");
        uniaud::InstallBackend(uniaud::MakeAlsaBackend());
        EXPECT_EQ(FirstStartCard(machine.blocks, machine.kinds), machine.expected) << machine.file << ": " << machine.why;
        uniaud::InstallBackend(nullptr);
    }
}

TEST_F(FirstStartCardOnRealMachines, OneCardIsNotLookedAt)
{
    UseCardFile(CardsDirectory + "/usb-focusrite-scarlett-plus-hda-3cards.state", "NVidia");
    uniaud::InstallBackend(uniaud::MakeAlsaBackend());
    EXPECT_FALSE(CardHasChannels(0, {}));
    EXPECT_EQ(FirstStartCard(1, {}), 0);
}

TEST_F(FirstStartCardOnRealMachines, ACardThatCannotBeReadHasNoChannels)
{
    UseCardFile(CardsDirectory + "/usb-focusrite-scarlett-plus-hda-3cards.state", "");
    uniaud::InstallBackend(uniaud::MakeAlsaBackend());
    EXPECT_FALSE(CardHasChannels(7, {}));
    EXPECT_TRUE(CardHasChannels(1, {}));
}

}  // namespace
