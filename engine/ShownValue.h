#pragma once
// A card's value that a slider cannot show as it is. Drivers store values
// outside their own range (232 of -24..24, a signed byte reported
// unsigned), and the driver interface carries 32 bits, so a wider
// control's value arrives cut to INT32_MIN or INT32_MAX. The slider shows
// such a value at its end; written back, that end would replace the card's
// value, so only a move of the user's writes it.

#include "engine/VolumeControl.h"

#include <cstdint>

// Inside min..max and not at an end of 32 bits, where a wider value may
// have been cut.
bool ShowsAsStored(int32_t value, int32_t min, int32_t max);

// Where the slider shows value: at the end of min..max it lies beyond (a
// range upside down is taken as its minimum alone, as a slider does).
int32_t SliderPosition(int32_t value, int32_t min, int32_t max);

// Every value of the channel's volume shows as stored.
bool ShowsAsStored(const VolumeControl& channel);
