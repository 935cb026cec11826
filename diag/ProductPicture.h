#pragma once
// The product picture of the about dialog, drawn by the program itself.

#include <QPixmap>

// 95 x 100 pixels: a small mixing desk with three faders and a level meter.
QPixmap DrawProductPicture();
