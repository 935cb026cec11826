#pragma once
// The fake driver's cards of the benchmarks: stereo playback channels
// "Channel <n> Playback Volume", 0 to 100 at 50, each with a switch that is
// on, of switchValues values (0: no switch).

#include "FakeBackend.h"

#include <memory>

std::unique_ptr<uniaud::FakeBackend> StereoFakeCard(int channels, int switchValues = 1);
