#pragma once
// The keyboard's way through the strips follows the screen: top to bottom
// when they are stacked, left to right side by side; within a strip its
// left slider, right slider, switch and link.

#include <utility>
#include <vector>

class QWidget;
class TVantorControl;

void ChainTabOrder(std::vector<TVantorControl*> strips, bool stackVertical);

// The same chain through strips of every kind, each with its stops in order.
using StripStops = std::pair<QWidget*, std::vector<QWidget*>>;
void ChainTabStops(std::vector<StripStops> strips, bool stackVertical);
// A channel strip's stops.
std::vector<QWidget*> StopsOf(const TVantorControl& strip);
