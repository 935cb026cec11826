#pragma once
// What the tray icon shows of one channel and what its wheel does to it,
// apart from any window system.

#include "engine/VolumeControl.h"

#include <cstdint>
#include <string>

// How a channel is remembered: its volume's name, and its index after a
// "#" where it is not 0.
std::string TrayChannelKey(const VolumeControl& channel);

// The channel the tray shows: the remembered one where the card still has
// it, else the first whose name says Master, else the first; -1 without
// channels.
int TrayChannelOf(const VolumeControlList& channels, const std::string& remembered);

// A channel as the window shows it now.
struct TrayReading {
    int32_t left = 0;
    int32_t right = 0;
    bool stereo = false;
    bool on = true;  // the switch, on for a channel without one
    int32_t min = 0;
    int32_t max = 0;
};

// The theme's volume icons: muted while the switch is off or the volume at
// its lowest, then low, medium and high by thirds of the range.
enum class TrayLevel { Muted, Low, Medium, High };
TrayLevel LevelOf(const TrayReading& reading);
// "audio-volume-muted", "audio-volume-low", ...
const char* IconNameOf(TrayLevel level);

// The tooltip: the card, then the channel with its value ("58" or
// "58 / 60"), its dB where the card has a scale, and "Off" while switched off.
std::string TrayToolTip(const std::string& card, const std::string& channel, const TrayReading& reading,
                        const std::string& db);

// One side's value after `notches` notches of the wheel (up is positive),
// one step each, within the range.
int32_t AfterNotches(int32_t value, int notches, int32_t step, int32_t min, int32_t max);

// Notches in the delta of a StatusNotifier host's Scroll, up positive. The
// hosts differ: Qt's (Plasma) send the wheel's angle, 120 a notch and up
// positive; the GTK ones (gtk-sni-tray, Waybar) count steps, one a notch,
// up negative as GTK's own deltas are.
int NotchesIn(int delta);
