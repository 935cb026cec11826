#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One channel: a volume control (playback, or of a kind a view option
// adds) and its optional switch.
struct VolumeControl {
    int32_t VolumeId = 0;
    std::string VolumeName{};
    int32_t volumeIndex = 0;
    bool IsMaster = false;
    int32_t Channels = 0;
    int32_t VolumeMin = 0;
    int32_t VolumeMax = 0;
    int32_t VolumeStep = 0;
    std::array<int32_t, 2> VolumeValue{};  // channel 1 (left or only), channel 2 (right)
    int32_t SwitchId = 0;                  // 0 without switch
    std::string SwitchName{};
    int32_t switchIndex = 0;
    std::array<bool, 2> SwitchState{};
    bool HasSwitch = false;
    int32_t switchValues = 0;  // number of values of the paired switch
    // Values the hardware sets and nobody may write (such as a volume knob
    // on the device): shown, followed, never written by the program.
    bool VolumeReadOnly = false;
    bool SwitchReadOnly = false;
    bool IsCapture = false;  // a capture volume, shown only when asked for

    bool operator==(const VolumeControl&) const = default;
};

// Ascending numid order of the volume controls; owns its records.
using VolumeControlList = std::vector<VolumeControl>;
