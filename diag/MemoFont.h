#pragma once
// The font of the program's text views.

#include <QFont>

// "System VIO" 12 where the screen has it, else the desktop's monospaced
// font at a similar size.
QFont MemoFont();
