#pragma once
// The look the strips share: text that stays readable on the strip colour,
// and the "On"/"Off" state of a toggle button, green while down.

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <optional>

class QDropEvent;
class QToolButton;
class QWidget;

QColor TextColorOn(const QColor& fill);
// Colours a widget's fill and text roles; a disabled widget keeps the
// theme's greyed text.
void SetStripColors(QWidget* widget, QPalette::ColorRole fillRole, QPalette::ColorRole textRole, const QColor& fill);
// upColor: the strip's colour, in the program's encoding.
void ShowOnOff(QToolButton* button, uint32_t upColor);
// The strips' own texts share the channel strip's in the catalogues.
QString StripText(const char* text);
QString OnOffText(bool on);
// Colours dragged onto a strip: Qt's own colour drag and the desktop's
// colour pickers both carry the colour as application/x-color. A drag (or
// its move) that carries one is accepted; a drop gives its colour, in the
// program's encoding, and none when it carries none.
void AcceptColorDrag(QDropEvent* event);
std::optional<uint32_t> TakeDroppedColor(QDropEvent* event);
