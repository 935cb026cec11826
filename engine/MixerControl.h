#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One readable mixer control of the card.
struct MixerControl {
    int32_t id = 0;  // numid, 1 or more
    std::string name{};
    int32_t iface = 0;
    int32_t device = 0;
    int32_t subdevice = 0;
    int32_t index = 0;
    int32_t type = 0;   // 1 boolean, 2 integer, other numbers other types
    int32_t count = 0;  // number of values
    int32_t min = 0;
    int32_t max = 0;
    int32_t step = 0;
    std::array<int32_t, 2> values{};  // values 1 (left or only) and 2 (right)
    bool readOnly = false;            // the driver lets nobody set the values

    bool operator==(const MixerControl&) const = default;
};

// Ascending numid order; owns its records.
using MixerControlList = std::vector<MixerControl>;
