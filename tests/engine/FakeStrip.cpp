/*
 * Keeps a strip's slider positions: the position setters go through MoveSlider, which may move the
 * linked slider and call the host, while ShowCardValue only stores the clamped value.
 */
#include "FakeStrip.h"

#include <algorithm>

FakeStrip::FakeStrip(MixerHost& host, const Setup& setup) : host_(host), setup_(setup) {}

void FakeStrip::SetActive(bool active)
{
    active_ = active;
    if (setup_.stereo)
        locked_ = active_ && !setup_.volReadOnly && position_[0] == position_[1];
}

void FakeStrip::SetRightPos(int32_t position)
{
    if (setup_.stereo)
        MoveSlider(1, position);
}

void FakeStrip::MoveSlider(int channel, int32_t position)
{
    position = std::clamp(position, setup_.min, setup_.max);
    if (position_[channel] == position)
        return;
    // Stored before the linked call, whose call back then finds nothing to change and ends the
    // recursion.
    position_[channel] = position;
    if (setup_.stereo && locked_)
        MoveSlider(1 - channel, position);
    if (!setup_.volReadOnly)
        host_.WriteVolumeControl(setup_.volId, position, channel);
}

void FakeStrip::ShowCardValue(int32_t channel, int32_t value)
{
    if (channel == 0 || setup_.stereo)
        position_[channel] = std::clamp(value, setup_.min, setup_.max);
}
