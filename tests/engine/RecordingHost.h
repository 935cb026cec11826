#pragma once

#include "engine/MixerHost.h"
#include "engine/VolumeControl.h"

#include <string>
#include <vector>

// The window as the mixer routines see it, reduced to a record: `log` holds
// the debug log lines in order (a question adds "Error: " or "Warning: " and
// its text, as the window's question routines do), `questions` the texts
// asked. The write routines go to the driver through the engine.
class RecordingHost : public MixerHost {
public:
    explicit RecordingHost(int32_t card = 0) : card_(card) {}

    std::vector<std::string> log;
    std::vector<std::string> questions;
    // The channels whose switches' value counts the switch writes use, as
    // the window's own list.
    VolumeControlList channels;

    void Log(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void WriteVolumeControl(int32_t volumeId, int32_t value, int32_t channel) override;
    void WriteSwitchControl(int32_t switchId, bool state, int32_t channel) override;

private:
    int32_t card_;
};
