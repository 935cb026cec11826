#pragma once

#include <cstdint>
#include <string>

// What the mixer routines need from the window that runs them: the debug
// log, the two question routines and the write routines. Both question
// routines always return; the caller carries on.
class MixerHost {
public:
    virtual ~MixerHost() = default;

    virtual void Log(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;
    virtual void ShowWarning(const std::string& text) = 0;

    virtual void WriteVolumeControl(int32_t volumeId, int32_t value, int32_t channel) = 0;
    virtual void WriteSwitchControl(int32_t switchId, bool state, int32_t channel) = 0;
};
