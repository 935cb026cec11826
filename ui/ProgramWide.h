#pragma once
// The strip colour every strip and the notice are painted in.

#include <cstdint>

inline uint32_t BackgroundColor = 0x8000001Au;  // the desktop's dialog background
