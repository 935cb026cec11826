#pragma once
// The product picture of the about dialog, drawn by the program itself.

#include <QPixmap>
#include <QSize>

class QPainter;

// 95 x 100 pixels: a small mixing desk with three faders and a level meter.
QPixmap DrawProductPicture();

// The picture's own size, in the units PaintProductPicture draws in.
QSize ProductPictureSize();

// Paints the picture with its top left corner at the painter's origin, one
// unit per pixel of the 95 x 100 picture; scale the painter for other sizes
// (the menu icons are rendered this way).
void PaintProductPicture(QPainter& painter);
