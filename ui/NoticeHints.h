#pragma once
// The notice's lines on the view options that would show channels, in the
// window's language.

#include "engine/ChannelPairing.h"
#include "engine/MixerControl.h"

#include <QStringList>

QStringList HiddenChannelHints(const MixerControlList& controls, ChannelKinds kinds);
