#pragma once
// Colours in the program's 32-bit encoding: 0x00RRGGBB for a plain colour,
// 0x80000000 plus an index for a colour of the desktop's palette.

#include <QColor>

class QWidget;

#include <cstdint>

inline constexpr uint32_t SystemColorFlag = 0x80000000u;
inline constexpr uint32_t DialogBackgroundColor = 0x8000001Au;

QColor ToQColor(uint32_t color);
uint32_t FromQColor(const QColor& color);

// Gives the window and what it holds the same colours whether it is active
// or not. Qt repaints every widget whose palette differs between the two
// when the window manager activates the window, just after its first paint;
// the mixer looks the same either way and is painted once.
void KeepColorsWhenInactive(QWidget& window);
