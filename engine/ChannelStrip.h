#pragma once

#include <cstdint>

// What the read-back pass sees of a channel strip. A position write that
// changes a slider notifies like a user move; writing Active notifies nothing.
class ChannelStrip {
public:
    virtual ~ChannelStrip() = default;

    virtual bool HasSwitch() const = 0;
    virtual int32_t SwId() const = 0;
    virtual int32_t VolId() const = 0;
    virtual bool Stereo() const = 0;
    // The card lets nobody set the volume, or the switch: the strip follows
    // the card's value in either mode, and nothing is written back.
    virtual bool VolReadOnly() const = 0;
    virtual bool SwReadOnly() const = 0;

    virtual bool Active() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual int32_t LeftPos() const = 0;
    virtual void SetLeftPos(int32_t position) = 0;
    virtual int32_t RightPos() const = 0;
    virtual void SetRightPos(int32_t position) = 0;

    // The range of the sliders, both alike.
    virtual int32_t LeftMin() const = 0;
    virtual int32_t LeftMax() const = 0;
    // Puts a card's value that does not show as stored (ShowsAsStored) on
    // the slider of channel 0 or 1, clamped: no event, the link not followed.
    virtual void ShowCardValue(int32_t channel, int32_t value) = 0;
};
