#pragma once
// A host that hears nothing and writes nothing: for looking at a card
// without using it (one that may be gone, one not chosen).

#include "engine/MixerHost.h"

class SilentHost : public MixerHost {
public:
    void Log(const std::string&) override {}
    void ShowError(const std::string&) override {}
    void ShowWarning(const std::string&) override {}
    void WriteVolumeControl(int32_t, int32_t, int32_t) override {}
    void WriteSwitchControl(int32_t, bool, int32_t) override {}
};
