#pragma once

#include "engine/ChannelStrip.h"
#include "engine/MixerHost.h"

// A channel strip without widgets, with the behaviour the read-back relies
// on: sliders clamp to their range; a position write that changes a slider
// makes a linked stereo strip move the other slider first, then reports the
// change to the host's WriteVolumeControl, as the main window's handler
// does (a read-only volume reports nothing, and never links); writing Active
// reports nothing and sets the link button.
class FakeStrip : public ChannelStrip {
public:
    struct Setup {
        int32_t volId = 0;
        int32_t swId = 0;
        bool hasSwitch = false;
        bool stereo = false;
        int32_t min = 0;
        int32_t max = 100;
        bool volReadOnly = false;
        bool swReadOnly = false;
    };

    FakeStrip(MixerHost& host, const Setup& setup);

    bool HasSwitch() const override { return setup_.hasSwitch; }
    int32_t SwId() const override { return setup_.swId; }
    int32_t VolId() const override { return setup_.volId; }
    bool Stereo() const override { return setup_.stereo; }
    bool VolReadOnly() const override { return setup_.volReadOnly; }
    bool SwReadOnly() const override { return setup_.swReadOnly; }

    bool Active() const override { return active_; }
    void SetActive(bool active) override;
    int32_t LeftPos() const override { return position_[0]; }
    void SetLeftPos(int32_t position) override { MoveSlider(0, position); }
    int32_t RightPos() const override { return setup_.stereo ? position_[1] : 0; }
    void SetRightPos(int32_t position) override;
    int32_t LeftMin() const override { return setup_.min; }
    int32_t LeftMax() const override { return setup_.max; }
    void ShowCardValue(int32_t channel, int32_t value) override;

    bool Locked() const { return locked_; }
    // The user presses or releases the link button: no event, no move.
    void SetLocked(bool locked) { locked_ = setup_.stereo && !setup_.volReadOnly && locked; }

private:
    void MoveSlider(int channel, int32_t position);

    MixerHost& host_;
    Setup setup_;
    bool active_ = false;
    bool locked_ = false;
    int32_t position_[2] = {0, 0};
};
