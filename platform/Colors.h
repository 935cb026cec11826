#pragma once
// Colours in the program's 32-bit encoding: 0x00RRGGBB for a plain colour,
// 0x80000000 plus an index for a colour of the desktop's palette.

#include <QColor>

#include <cstdint>

inline constexpr uint32_t SystemColorFlag = 0x80000000u;
inline constexpr uint32_t DialogBackgroundColor = 0x8000001Au;

QColor ToQColor(uint32_t color);
uint32_t FromQColor(const QColor& color);
