#pragma once
// Program-wide values: the driver's answers at set-up and the strip colour.

#include <cstdint>
#include <string>

inline int32_t DriverVersion = 0;  // major * 100 + minor; negative: error
inline int32_t CardCount = 0;      // negative: error
inline int32_t CardNumber = 0;     // the card every driver call addresses
inline int32_t ControlCount = 0;   // 0 or negative: error
inline int32_t CpuCount = 0;
inline std::string CpuName;
inline uint32_t BackgroundColor = 0x8000001Au;  // the desktop's dialog background
