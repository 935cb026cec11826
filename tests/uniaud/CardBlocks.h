/*
 * Pairs each card file, named without its extension, with the id of one block in it. A file with
 * several blocks appears once per block, and an id such as "PCH" stands under three files, so only
 * the two fields together tell one card from another.
 */
#pragma once
// Every block of the real cards' files in vcard/cards: one card each.

#include <ostream>

struct CardBlock {
    const char* file;  // in vcard/cards, without ".state"
    const char* id;
};

// GoogleTest finds this overload by argument-dependent lookup.
inline void PrintTo(const CardBlock& c, std::ostream* os) { *os << c.file << " " << c.id; }

inline constexpr CardBlock CardBlocks[] = {
    {"ac97-intel8x0-ich4-plus-modem", "I82801DBICH4"},
    {"ac97-intel8x0-ich4-plus-modem", "Modem"},
    {"ac97-vm-ens1371-audiopci", "AudioPCI"},
    {"cherrytrail-max98090-no-playback-volume", "PCH"},
    {"cherrytrail-max98090-no-playback-volume", "chtmax98090"},
    {"cherrytrail-max98090-no-playback-volume", "bytchtnocodec"},
    {"hda-vm-intel", "Intel"},
    {"rpi-bcm2835-legacy", "ALSA"},
    {"rpi-seeed-2mic-wm8960", "ALSA"},
    {"rpi-seeed-2mic-wm8960", "seeed2micvoicec"},
    {"sof-soundwire-laptop", "sofsoundwire"},
    {"usb-focusrite-scarlett-plus-hda-3cards", "NVidia"},
    {"usb-focusrite-scarlett-plus-hda-3cards", "USB"},
    {"usb-focusrite-scarlett-plus-hda-3cards", "PCH"},
    {"usb-headset-plus-pch-hdmi", "PCH"},
    {"usb-headset-plus-pch-hdmi", "HDMI"},
    {"usb-headset-plus-pch-hdmi", "Headset"},
};
