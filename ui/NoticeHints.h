#pragma once
// The notice's lines below the driver's facts, in the window's language:
// why there is nothing to show, what the view options would add, and the
// card's name.

#include "mixer/CardMixer.h"

#include <QStringList>

QStringList NoticeHints(const NoticeFacts& notice);
