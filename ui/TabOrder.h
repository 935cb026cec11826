#pragma once
// The keyboard's way through the strips follows the screen: top to bottom
// when they are stacked, left to right side by side; within a strip its
// left slider, right slider, switch and link.

#include <vector>

class TVantorControl;

void ChainTabOrder(std::vector<TVantorControl*> strips, bool stackVertical);
